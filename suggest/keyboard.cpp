#include "suggest/keyboard.h"

#include <array>

namespace {

// Each row of letter keys sits half a key to the right of the row above, so
// key c of a row touches keys c and c + 1 of the row above and keys c - 1 and
// c of the row below.
constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr int kRowCount = 3;

struct Place {
  int row = -1;
  int column = -1;
};

constexpr std::array<Place, 26> MakePlaces() {
  std::array<Place, 26> places{};
  for (int r = 0; r < kRowCount; ++r) {
    for (int c = 0; kRows[r][c] != '\0'; ++c) places[kRows[r][c] - 'a'] = {r, c};
  }
  return places;
}
constexpr std::array<Place, 26> kPlaces = MakePlaces();

}  // namespace

bool AreNeighbourKeys(uint8_t a, uint8_t b) {
  if (a < 'a' || a > 'z' || b < 'a' || b > 'z' || a == b) return false;
  Place p = kPlaces[a - 'a'];
  Place q = kPlaces[b - 'a'];
  if (p.row == q.row) return q.column == p.column - 1 || q.column == p.column + 1;
  if (q.row == p.row - 1) return q.column == p.column || q.column == p.column + 1;
  if (q.row == p.row + 1) return q.column == p.column - 1 || q.column == p.column;
  return false;
}

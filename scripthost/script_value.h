// The values a script works with: numbers, texts (any bytes) and arrays.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace scripthost {

struct Value {
  enum class Kind { kEmpty, kNumber, kText, kArray };
  Kind kind = Kind::kEmpty;
  double number = 0;
  std::string text;
  int16_t array = 0;  // an array's reference

  static Value Number(double n) { return Value{Kind::kNumber, n, {}, 0}; }
  static Value Text(std::string t) { return Value{Kind::kText, 0, std::move(t), 0}; }
  static Value ArrayRef(int16_t a) { return Value{Kind::kArray, 0, {}, a}; }

  // Makes the value empty, keeping the room its text had.
  void clear() {
    kind = Kind::kEmpty;
    number = 0;
    text.clear();
    array = 0;
  }

  // What a script sees when it reads the value as a number or as a text.
  double asNumber() const;
  std::string asText() const;
};

// A script array: elements 1, 2, … with one value per column, and named
// numeric properties. Column ids are the array's own small numbers.
struct ScriptArray {
  std::string name;
  int16_t ref = 0;
  std::vector<std::string> columns;    // column k has id k + 1
  std::vector<std::vector<Value>> elements;  // element e is elements[e - 1]
  std::map<std::string, double> properties;

  std::size_t size() const { return elements.size(); }
  void resize(std::size_t count) { elements.resize(count, std::vector<Value>(columns.size())); }
  // The cell of element e (1-based) and column id; null outside the array.
  Value* cell(int64_t element, int64_t columnId);
  // The texts of one column, element by element.
  std::vector<std::string> column(std::size_t index = 0) const;
};

}  // namespace scripthost

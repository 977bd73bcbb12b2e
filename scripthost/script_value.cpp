/*
 * Turns script values into the number or text a script reads, and gives 1-based, bounds-checked
 * access to array cells and column texts.
 */
#include "scripthost/script_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace scripthost {

double Value::asNumber() const {
  switch (kind) {
    case Kind::kNumber: return number;
    // Reads the text's leading number; text without one reads as 0, and "12ab" reads as 12.
    case Kind::kText: return std::strtod(text.c_str(), nullptr);
    case Kind::kArray: return array;
    case Kind::kEmpty: break;
  }
  return 0;
}

std::string Value::asText() const {
  if (kind == Kind::kText) return text;
  if (kind != Kind::kNumber) return "";
  char buffer[64];
  // Whole numbers below 1e15 print without a fraction (3.0 gives "3"), within the long long cast's
  // range; other values get 17 significant digits.
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(number));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.17g", number);
  }
  return buffer;
}

Value* ScriptArray::cell(int64_t element, int64_t columnId) {
  if (element < 1 || static_cast<uint64_t>(element) > elements.size()) return nullptr;
  if (columnId < 1 || static_cast<uint64_t>(columnId) > columns.size()) return nullptr;
  return &elements[static_cast<std::size_t>(element - 1)][static_cast<std::size_t>(columnId - 1)];
}

std::vector<std::string> ScriptArray::column(std::size_t index) const {
  std::vector<std::string> texts;
  for (const std::vector<Value>& element : elements) {
    // An element with fewer cells gives an empty text, so the result keeps one entry per element.
    texts.push_back(index < element.size() ? element[index].asText() : "");
  }
  return texts;
}

}  // namespace scripthost

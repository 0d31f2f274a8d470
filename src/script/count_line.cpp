#include "script/count_line.h"

namespace snug::script {

int16_t parse_count(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  uint16_t value = 0;  // arithmetic modulo 2^16: the count wraps as a 16-bit integer would
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    value = uint16_t(value * 10u + uint16_t(line[i] - '0'));
  if (negative) value = uint16_t(0u - value);
  return int16_t(value);
}

}  // namespace snug::script

// The reader's full procedure without its shortcut for plain entry texts,
// so tests and fuzz targets can hold the two against each other, and the
// reader without its exception, so benchmarks can tell the two costs apart.
#pragma once

#include <string_view>

namespace numtext::detail {

double ReadNumberByProcedure(std::string_view text);

// ReadNumber without the exception: false for a text it rejects, with value
// left as it was.
bool TryReadNumber(const std::string_view& text, double& value);

}  // namespace numtext::detail

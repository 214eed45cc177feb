// The reader's full procedure without its shortcut for plain entry texts,
// so tests and fuzz targets can hold the two against each other.
#pragma once

#include <string_view>

namespace numtext::detail {

double ReadNumberByProcedure(std::string_view text);

}  // namespace numtext::detail

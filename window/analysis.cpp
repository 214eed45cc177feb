#include "window/analysis.h"

namespace analysis {

KeyPoints Analyse(const table::SlopeValues&, numtext::NumberSettingsRecord) { return KeyPoints{}; }

}  // namespace analysis

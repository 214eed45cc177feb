#include "numtext/numtext.h"

namespace numtext {

NumberSettingsRecord NumberSettings;

}  // namespace numtext

// FirstFocus: its field table.
#include "engine/ui/FirstFocus.h"

#include "engine/ui/Button.h"

namespace engine {

void FirstFocus::Describe(TypeInfo<FirstFocus>& t) { t.field("button", &FirstFocus::button); }

}  // namespace engine

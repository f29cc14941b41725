// PadShortcut: its field table and the names of its pad buttons.
#include "engine/ui/PadShortcut.h"

namespace engine {

void DescribeEnum(EnumInfo<PadShortcut::Pad>& e) {
  e.name("PadShortcut.Pad").value("X", PadShortcut::Pad::X).value("Start", PadShortcut::Pad::Start);
}

void PadShortcut::Describe(TypeInfo<PadShortcut>& t) { t.field("pad", &PadShortcut::pad); }

}  // namespace engine

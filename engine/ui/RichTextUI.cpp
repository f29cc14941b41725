// Field table of the RichTextUI label: the shared text display fields.
#include "engine/ui/RichTextUI.h"

namespace engine {

void RichTextUI::Describe(TypeInfo<RichTextUI>& t) { t.inherit<TextDisplay>(); }

}  // namespace engine

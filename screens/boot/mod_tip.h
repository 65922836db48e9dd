// The tip layer: the start scene's second screen stack, above every screen of the boot stack.
// Tips and flying coins are spawned on it; it has no behaviour of its own.
#pragma once

#include "ui/stack/ui_mod.h"

class ModTip : public ZUI::UIModOf<ModTip> {};

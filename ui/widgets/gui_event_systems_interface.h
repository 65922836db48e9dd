// The five pointer events of the UI event system, as one interface for the button feedback
// scripts: enter, down, click, up, exit.
#pragma once

#include "engine/ui/event_system.h"

class GuiEventSystemsInterface : public Engine::UI::IPointerEnterHandler,
                                 public Engine::UI::IPointerDownHandler,
                                 public Engine::UI::IPointerClickHandler,
                                 public Engine::UI::IPointerUpHandler,
                                 public Engine::UI::IPointerExitHandler {};

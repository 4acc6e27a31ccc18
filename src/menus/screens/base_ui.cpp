/*
 * A press starts a named routine that waits for the shared click routine; the button's name is
 * passed along but not read.
 */
#include "menus/screens/base_ui.h"

#include "core/click_routine.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(BaseUI) { r.op("ButtonClicked", &BaseUI::ButtonClicked); }

void BaseUI::ButtonClicked(std::string name) { startRoutine("butttonClick", butttonClick(std::move(name))); }

engine::Routine BaseUI::butttonClick(std::string) { co_await clickThenWait(); }

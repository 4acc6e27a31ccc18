/*
 * Runs the exit dialog: it quits, closes itself or opens the store page of another game. Showing
 * it copies each record's sprite onto its image. Both button handlers start a routine that first
 * awaits clickThenWait and only then acts on the id or answer it was given.
 */
#include "menus/screens/exit_screen.h"

#include "core/click_routine.h"
#include "core/links.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT_RECORD(Ref_HotGames_Meta) {
  r.field("item_Name", &Ref_HotGames_Meta::item_Name);
  r.field("iD", &Ref_HotGames_Meta::iD);
  r.field("game_Sprite", &Ref_HotGames_Meta::game_Sprite);
  r.field("game_Image", &Ref_HotGames_Meta::game_Image);
  r.field("game_Link", &Ref_HotGames_Meta::game_Link);
}

ENGINE_REFLECT(Exit_Screen) {
  r.field("ref_Hot_Games", &Exit_Screen::ref_Hot_Games);
  r.op("ButtonClicked", &Exit_Screen::ButtonClicked);
  r.op("BaiscButton", &Exit_Screen::BaiscButton);
}

void Exit_Screen::OnEnable() {
  for (const Ref_HotGames_Meta& game : ref_Hot_Games)
    if (game.game_Image) game.game_Image->sprite = game.game_Sprite;
}

void Exit_Screen::ButtonClicked(int Id) { startRoutine("openGame", openGame(Id)); }

void Exit_Screen::BaiscButton(std::string name) { startRoutine("answer", answer(std::move(name))); }

engine::Routine Exit_Screen::openGame(int id) {
  co_await clickThenWait();
  // The id is a place in ref_Hot_Games, not the record's iD field. With three games, 0 to 2 open a
  // link, while -1 or 3 is logged and ends the routine before the list is indexed.
  if (id < 0 || id >= static_cast<int>(ref_Hot_Games.size())) {
    engine::log::warning("Exit_Screen: no other game ", id);
    co_return;
  }
  links::open(ref_Hot_Games[static_cast<std::size_t>(id)].game_Link);
}

engine::Routine Exit_Screen::answer(std::string name) {
  co_await clickThenWait();
  if (name == "YES") engine::Device::requestQuit();
  else if (name == "NO") gameObject().setActive(false);
}

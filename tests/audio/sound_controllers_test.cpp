// The sound controllers of both menu flows, the opening voice, full volume
// and the footsteps, on the null audio backend (sources keep their state).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/scene_sounds.h"
#include "audio/sound_controller.h"
#include "audio/stage_sound_controller.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/ui/slider.h"
#include "support/game_fixture.h"

namespace {

using Clips = std::vector<std::string>;

const engine::AudioClip kMenuMusic{"sounds/music/menu_loop.wav"};
const engine::AudioClip kClick{"sounds/ui/button_click.wav"};
const engine::AudioClip kEnemyFire{"sounds/weapons/enemy_fire.wav"};

// --- SoundController (stage menus) ---------------------------------------------

class StageSoundTest : public GameTest {
 protected:
  // The controller's object with its two sources, and the toggle images
  // at a place of their own so a move shows.
  SoundController& makeController() {
    engine::GameObject& o = make("SoundController");
    // The music source is added before the button source. The references below are set by hand,
    // but the order matches what the controller picks when they are left empty.
    auto& music = o.addComponent<engine::AudioSource>();
    auto& button = o.addComponent<engine::AudioSource>();
    auto& c = o.addComponent<SoundController>();
    c.bgSoundSource = &music;
    c.buttonSource = &button;
    c.menuBGClip = kMenuMusic;
    c.buttonClip = kClick;
    c.enemyFireClip = kEnemyFire;
    return c;
  }
  // Only x is compared, because the controller shows or hides an image by moving it sideways.
  float xOf(engine::GameObject& o) const { return o.transform().localPosition().x; }
  static std::vector<engine::AudioSource*> sourcesOf(const SoundController& c) {
    return c.gameObject().getComponents<engine::AudioSource>();
  }

  // The controller is handed no reference to these two images, so it has to find them itself. They
  // are made before the constructor body runs, which then moves them to kAuthored.
  engine::GameObject& soundOn = make("SoundOn");
  engine::GameObject& soundOff = make("SoundOff");
  static constexpr float kAuthored = 123;  // where the scene put the images

  StageSoundTest() {
    soundOn.transform().setLocalPosition({kAuthored, 0, 0});
    soundOff.transform().setLocalPosition({kAuthored, 0, 0});
    // Cleared first, so that a true value after the first frame can only come from the controller.
    engine::Device::setKeepScreenOn(false);
  }
};

TEST_F(StageSoundTest, FirstStartStoresSoundOnAtFullVolumeAndPlaysTheMenuMusic) {
  SoundController& c = makeController();
  frame();
  EXPECT_EQ(keys::read(keys::enableSound), 1);
  ASSERT_TRUE(keys::present(keys::SoundVolume.name));
  EXPECT_FLOAT_EQ(keys::read(keys::SoundVolume), 1);
  for (auto* s : sourcesOf(c)) {
    EXPECT_FALSE(s->mute);
    EXPECT_FLOAT_EQ(s->volume, 1);
  }
  // toggleSoundOn holds the state the next press will set, so it is the opposite of the current
  // one: sound is on here and the field is false.
  EXPECT_FALSE(c.toggleSoundOn) << "the next press turns the sound off";
  EXPECT_TRUE(c.bgSoundSource->isPlaying());
  EXPECT_TRUE(c.bgSoundSource->loop);
  EXPECT_EQ(c.buttonSource->clip, kClick);
  EXPECT_EQ(xOf(soundOn), kAuthored) << "a first start leaves the images where the scene put them";
  EXPECT_TRUE(engine::Device::keepScreenOn());
  // The object has left the scene it was made in, which lets the music outlive a scene change.
  EXPECT_EQ(c.gameObject().scene(), &world.persistentScene());
}

// What "enableSound" held before the controller first ran.
struct StoredSound {
  // An empty optional stands for a key that was never written, which is a different case from a
  // stored 0.
  std::optional<int> stored;
  bool startsOn;
  int storedAfterStart;
};

// Runs the same start and two presses for each stored state, with the expected start given by the
// row.
class StageSoundToggleTest : public StageSoundTest, public testing::WithParamInterface<StoredSound> {};

TEST_P(StageSoundToggleTest, StartsAsStoredAndTheFirstPressFlipsIt) {
  const StoredSound c = GetParam();
  // The key is written before the controller exists, because the controller reads it when it
  // starts in the first frame.
  if (c.stored) keys::write(keys::enableSound, *c.stored);
  SoundController& sound = makeController();
  frame();
  EXPECT_EQ(keys::read(keys::enableSound), c.storedAfterStart);
  for (auto* s : sourcesOf(sound)) EXPECT_EQ(s->mute, !c.startsOn);
  EXPECT_EQ(sound.toggleSoundOn, !c.startsOn);
  // Without a stored value the images stay at 123, so their places are checked only when the key
  // was present. The visible image sits at x 0 and the other at kOffScreenX.
  if (c.stored) {
    EXPECT_EQ(xOf(soundOn), c.startsOn ? 0 : SoundController::kOffScreenX);
    EXPECT_EQ(xOf(soundOff), c.startsOn ? SoundController::kOffScreenX : 0);
  }

  // The first press inverts the start state. With 7 stored, the sound starts off and the key
  // becomes 0; this press writes 1, unmutes both sources and brings the "on" image to 0.
  sound.soundMethod();
  EXPECT_EQ(keys::read(keys::enableSound), c.startsOn ? 0 : 1);
  // After a press, check holds the state just set, unlike toggleSoundOn, which names the next one.
  EXPECT_EQ(sound.check, !c.startsOn);
  for (auto* s : sourcesOf(sound)) EXPECT_EQ(s->mute, c.startsOn);
  EXPECT_EQ(xOf(soundOn), c.startsOn ? SoundController::kOffScreenX : 0);
  EXPECT_EQ(xOf(soundOff), c.startsOn ? 0 : SoundController::kOffScreenX);

  // A second press must return to the start state, which shows that the toggle alternates and does
  // not just set one value.
  sound.soundMethod();
  EXPECT_EQ(keys::read(keys::enableSound), c.startsOn ? 1 : 0);
  for (auto* s : sourcesOf(sound)) EXPECT_EQ(s->mute, !c.startsOn);
}

// Only a stored 1 or an absent key starts with sound. Any other number counts as off and is
// rewritten as 0, which the row with 7 covers.
INSTANTIATE_TEST_SUITE_P(EachStoredState, StageSoundToggleTest,
                         testing::Values(StoredSound{std::nullopt, true, 1}, StoredSound{1, true, 1},
                                         StoredSound{0, false, 0}, StoredSound{7, false, 0}),
                         [](const testing::TestParamInfo<StoredSound>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // suffixes, so the rows become "Stored7" or "Absent".
                           return info.param.stored ? "Stored" + std::to_string(*info.param.stored) : std::string("Absent");
                         });

TEST_F(StageSoundTest, TheSliderShowsTheStoredVolumeAndStoresWhatItIsMovedTo) {
  keys::write(keys::SoundVolume, 0.3f);
  auto& slider = make("VolumeSlider").addComponent<engine::ui::Slider>();
  SoundController& c = makeController();
  // The slider is attached before the first frame, since that is when the controller copies the
  // stored 0.3 into it.
  c.soundSlider = &slider;
  frame();
  EXPECT_FLOAT_EQ(slider.value(), 0.3f);
  for (auto* s : sourcesOf(c)) EXPECT_FLOAT_EQ(s->volume, 0.3f);

  // Setting the value without notifying leaves the explicit soundSliderMethod call as the one that
  // stores 0.6.
  slider.setValueWithoutNotify(0.6f);
  c.soundSliderMethod();
  EXPECT_FLOAT_EQ(keys::read(keys::SoundVolume), 0.6f);
  for (auto* s : sourcesOf(c)) EXPECT_FLOAT_EQ(s->volume, 0.6f);

  // With the range widened to 10 the slider can hold 7, so the limit of 1 has to come from the
  // controller.
  slider.maxValue = 10;
  slider.setValueWithoutNotify(7);
  c.soundSliderMethod();
  EXPECT_FLOAT_EQ(keys::read(keys::SoundVolume), 1) << "a volume stays within 0..1";
}

TEST_F(StageSoundTest, SourcesTheSceneLeavesEmptyAreTheObjectsFirstAndSecond) {
  engine::GameObject& o = make("SoundController");
  auto& music = o.addComponent<engine::AudioSource>();
  auto& button = o.addComponent<engine::AudioSource>();
  auto& c = o.addComponent<SoundController>();
  // No frame has run yet, so the references must already be filled when addComponent returns.
  // Adding the sources in another order would swap music and clicks.
  EXPECT_EQ(c.bgSoundSource.get(), &music);
  EXPECT_EQ(c.buttonSource.get(), &button);
}

TEST_F(StageSoundTest, ClicksEnemyFireAndTheMusicSwitch) {
  SoundController& c = makeController();
  frame();
  // Shots and clicks share one source. A shot lowers it to 0.5, so the click that follows has to
  // set it back to 1 or it would play at half volume.
  c.playEnemyFireSound();
  EXPECT_FLOAT_EQ(c.buttonSource->volume, 0.5f);
  EXPECT_EQ(c.buttonSource->playedClips().back(), kEnemyFire.path);
  c.playButtonBulletSound();
  EXPECT_FLOAT_EQ(c.buttonSource->volume, 1);
  EXPECT_EQ(c.buttonSource->playedClips().back(), kClick.path);

  c.changeBGClipforGamePlay();
  EXPECT_FALSE(c.bgSoundSource->isPlaying()) << "a battle has no music from this controller";
  c.changeBGClipforMenus();
  EXPECT_TRUE(c.bgSoundSource->isPlaying());
  EXPECT_EQ(c.bgSoundSource->clip, kMenuMusic);
}

TEST_F(StageSoundTest, ASecondControllerLeavesAndTheFirstKeepsPlaying) {
  SoundController& first = makeController();
  frame();
  // The newcomer has the same name as the first controller. The count is taken two frames later,
  // so the removal has time to finish, and the address comparison proves which of the two
  // survived.
  makeController();
  frame();
  frame();
  EXPECT_EQ(countNamed("SoundController"), 1);
  ASSERT_NE(engine::GameObject::find("SoundController"), nullptr);
  EXPECT_EQ(engine::GameObject::find("SoundController")->getComponent<SoundController>(), &first);
  EXPECT_TRUE(first.bgSoundSource->isPlaying());
}

// --- Sound_Controller (screen-stack menus and battle) ---------------------------

class HubSoundTest : public GameTest {
 protected:
  // Builds the manager with its music source and a voice source on a separate object, so tests can
  // tell voice clips from the rest. The fields are set before frame(), which gives the controller
  // its first update with everything in place.
  HubSoundTest() {
    make("Constants").addComponent<Constants>();
    engine::GameObject& o = make("SoundManager");
    auto& music = o.addComponent<engine::AudioSource>();
    music.clip = kMenuMusic;
    music.loop = true;
    voice = &make("Voice").addComponent<engine::AudioSource>();
    sound = &o.addComponent<Sound_Controller>();
    sound->ButtonSound = kClick;
    sound->VoiceOvers = {{"sounds/voice/stay_sharp.wav"}, {"sounds/voice/zombies_incoming.wav"},
                         {"sounds/voice/hold_the_line.wav"}};
    sound->ref_Voice_audio = voice;
    frame();
  }
  Sound_Controller* sound = nullptr;
  engine::AudioSource* voice = nullptr;
};

TEST_F(HubSoundTest, VoiceOversCycleZeroOneTwoZero) {
  // Four calls over three clips play entries 0, 1, 2 and 0 again, leaving voiceIndex at 1, the
  // entry due next.
  for (int i = 0; i < 4; ++i) sound->playVoiceOvers();
  EXPECT_EQ(voice->playedClips(), (Clips{"sounds/voice/stay_sharp.wav", "sounds/voice/zombies_incoming.wav",
                                         "sounds/voice/hold_the_line.wav", "sounds/voice/stay_sharp.wav"}));
  EXPECT_EQ(sound->voiceIndex, 1);
}

TEST_F(HubSoundTest, SoundOffSilencesClicksAndVoicesButNotTheMusic) {
  // These keys run the other way from enableSound: 0 means on and 1 means off, for sound and for
  // music alike.
  keys::write(keys::SoundValue, 1);
  sound->_BtnSound();
  sound->playVoiceOvers();
  EXPECT_TRUE(sound->ref_audio->playedClips().empty());
  EXPECT_TRUE(voice->playedClips().empty());
  sound->Play_backGroundMusic();
  EXPECT_TRUE(sound->ref_AudioSourceBG->isPlaying()) << "music follows the music setting alone";

  // The music is stopped by hand first, so that silence after the next call shows it declined to
  // start.
  sound->ref_AudioSourceBG->stop();
  keys::write(keys::SoundValue, 0);
  keys::write(keys::MusicValue, 1);
  sound->Play_backGroundMusic();
  EXPECT_FALSE(sound->ref_AudioSourceBG->isPlaying());
  sound->_BtnSound();
  EXPECT_EQ(sound->ref_audio->playedClips().back(), kClick.path) << "the same source plays music and clicks";
}

// Constants, below the controller, reaches it through the relay only.
TEST_F(HubSoundTest, TheSettingsSwitchesClickAndStartOrStopTheMusic) {
  Constants& constants = *Constants::_instance;
  constants._Set_Music_Status(0);
  EXPECT_TRUE(sound->ref_AudioSourceBG->isPlaying());
  constants._Set_Music_Status(1);
  EXPECT_FALSE(sound->ref_AudioSourceBG->isPlaying());
  constants._Set_Sound_Status(0);
  // The click of switching sound on is already counted here. Switching it off must store the
  // setting before asking for a click, otherwise the count would grow by one.
  const std::size_t played = sound->ref_audio->playedClips().size();
  EXPECT_EQ(sound->ref_audio->playedClips().back(), kClick.path);
  constants._Set_Sound_Status(1);
  EXPECT_EQ(sound->ref_audio->playedClips().size(), played) << "the click of switching sound off is silent";

  // The frame after destroy lets the removal finish, so the two calls below run with no controller
  // at all.
  engine::World::current()->destroy(sound->gameObject());
  frame();
  constants._Set_Sound_Status(0);  // no controller left: nothing to play, nothing breaks
  constants._Set_Music_Status(0);
}

// --- scene sounds --------------------------------------------------------------

TEST_F(GameTest, TheOpeningVoiceStartsTwoSecondsIn) {
  engine::GameObject& o = make("StartingVoice");
  auto& source = o.addComponent<engine::AudioSource>();
  source.clip = {"sounds/voice/zombies_incoming.wav"};
  o.addComponent<Starting_Voices>();
  // 1.9 s and then 0.2 s put the checks a tenth of a second either side of the two-second mark, so
  // small rounding in the step sum does not matter.
  run(1.9, 0.1);
  EXPECT_FALSE(source.isPlaying());
  run(0.2, 0.1);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(GameTest, SoundHandlerSetsFullVolume) {
  engine::GameObject& o = make("Voice");
  auto& source = o.addComponent<engine::AudioSource>();
  // Starting from 0.2 makes sure the 1 seen later is set by the component and is not the source's
  // default.
  source.volume = 0.2f;
  o.addComponent<SoundHandler>();
  frame();
  EXPECT_FLOAT_EQ(source.volume, 1);
}

}  // namespace

namespace {

// The battle scene as generated: its stage sound controller stores the
// sound setting the bullet kit reads, the battle stops that controller's
// menu music as it starts, and the opening voice comes 2 s in.
TEST_F(GameTest, TheBattleSceneStoresTheSoundSettingStopsTheMenuMusicAndSpeaksAfterTwoSeconds) {
  // loadSceneNow returns an error if it fails, so an empty optional means the scene is loaded.
  ASSERT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
  frame();
  EXPECT_EQ(keys::read(keys::enableSound), 1);
  auto* controller = engine::GameObject::find("SoundController")->getComponent<SoundController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->bgSoundSource);
  // Music and clicks need separate sources here, or stopping the menu music would act on the click
  // source too.
  EXPECT_NE(controller->bgSoundSource.get(), controller->buttonSource.get());
  EXPECT_FALSE(controller->bgSoundSource->isPlaying()) << "a battle has no menu music";
  auto* voice = engine::GameObject::find("StartingVoice")->getComponent<engine::AudioSource>();
  EXPECT_FALSE(voice->isPlaying());
  run(2.1);
  EXPECT_TRUE(voice->isPlaying());
}

}  // namespace

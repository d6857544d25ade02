/*
 * Checks which channel, volume and pan Audio chooses for a sound, without a sound card. A
 * recording backend stands in for the device: it logs each Play and marks the channel busy. The
 * fixture installs it along with a tagged main camera, and the tests then read the log. Clip
 * samples are tested on their own, with no backend.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace {

using namespace engine;

struct Played {
    int channel;
    float volume, pan;
};

// Nothing here ever ends a sound: a channel stays busy until a test clears its flag. That makes it
// simple to fill up the channels. A channel number out of range throws through at().
class RecordingBackend : public AudioBackend {
public:
    explicit RecordingBackend(std::vector<Played>& log) : _log(log) {}
    void Play(int channel, const AudioClip&, float volume, float pan) override {
        _log.push_back({channel, volume, pan});
        busy.at(static_cast<std::size_t>(channel)) = true;
    }
    bool IsPlaying(int channel) const override {
        return busy.at(static_cast<std::size_t>(channel));
    }
    std::vector<bool> busy = std::vector<bool>(Audio::ChannelCount, false);

private:
    // Refers to the fixture's log, so the entries stay readable after Audio has dropped the
    // backend.
    std::vector<Played>& _log;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto b = std::make_unique<RecordingBackend>(log);
        // Audio takes ownership in the next line, so the plain pointer is taken first. It is valid
        // only until the backend is replaced.
        backend = b.get();
        Audio::SetBackend(std::move(b));
        // The master volume is static and one test lowers it, so every test starts by putting it
        // back.
        Audio::SetMasterVolume(1);
        GameObject* cam = CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        world.Step(1.0f / 60);
    }
    // The backend writes into the fixture's log, so it has to go before the fixture's members are
    // destroyed.
    void TearDown() override { Audio::SetBackend(nullptr); }
    World world;
    std::vector<Played> log;
    RecordingBackend* backend = nullptr;
    AudioClip clip;
};

TEST(AudioClipTest, SamplesFollowTheRecipeAndAreTheSameEveryTime) {
    AudioClip a;
    a.duration = 0.5f;
    a.noise = 0.5f;
    a.decay = 8;
    const auto& s = a.Samples();
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.5f * AudioClip::SampleRate));
    // The mean absolute amplitude of a stretch of samples. Averaging over 1000 of them evens out
    // the noise, so the two ends can be compared.
    auto loudness = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += std::abs(static_cast<double>(s[i]));
        return sum / static_cast<double>(to - from);
    };
    // The envelope: loud after the attack, much quieter near the end.
    EXPECT_GT(loudness(200, 1200), 4 * loudness(s.size() - 1200, s.size() - 200));
    AudioClip b = a;
    EXPECT_EQ(AudioClip(b).Samples(), s);
}

TEST_F(AudioTest, WithoutABackendEverythingIsSilentAndNothingFails) {
    Audio::SetBackend(nullptr);
    EXPECT_FALSE(Audio::PlayAt(clip, {0, 0, 5}));
    AudioSource* source = CreateGameObject("src")->AddComponent<AudioSource>();
    source->clip = &clip;
    source->Play();
    EXPECT_TRUE(log.empty());
}

TEST_F(AudioTest, DistanceQuietensAndSidePans) {
    struct Case {
        Vector3 at;
        float volume;  // expected, approximately
        float pan;     // sign
    } cases[] = {
        {{0, 0, 3}, 1, 0},
        {{20, 0, 0}, Audio::Attenuation(20), 1},
        {{-20, 0, 0}, Audio::Attenuation(20), -1},
        {{0, 0, 80}, 0, 0},  // beyond hearing: not played at all
    };
    for (const Case& c : cases) {
        log.clear();
        // The recorder never frees a channel, so without this the earlier cases would still occupy
        // theirs.
        std::fill(backend->busy.begin(), backend->busy.end(), false);
        auto channel = Audio::PlayAt(clip, c.at);
        // An inaudible sound gets no channel at all, so there is no log entry to look at.
        if (c.volume == 0) {
            EXPECT_FALSE(channel);
            continue;
        }
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NEAR(log[0].volume, c.volume, 1e-4f);
        // Reduces the pan to its sign with a dead zone of 0.1: 0.8 gives 1, -0.8 gives -1 and 0.05
        // gives 0.
        EXPECT_EQ((log[0].pan > 0.1f) - (log[0].pan < -0.1f), static_cast<int>(c.pan));
    }
    EXPECT_LT(Audio::Attenuation(20), Audio::Attenuation(10));
    Audio::SetMasterVolume(0.5f);
    log.clear();
    // Played without a position there is no attenuation, so the master volume of 0.5 arrives
    // unchanged.
    Audio::Play(clip);
    EXPECT_NEAR(log.at(0).volume, 0.5f, 1e-4f);
}

TEST_F(AudioTest, EachKindHasItsOwnFewChannelsAndTheOldestIsReusedWhenAllAreBusy) {
    AudioClip shot, click;
    shot.kind = SoundKind::Shot;
    click.kind = SoundKind::Ui;
    std::vector<int> channels;
    for (int i = 0; i < Audio::ChannelsPerKind + 2; ++i) channels.push_back(*Audio::Play(shot));
    // Channels are laid out in blocks by kind. With four per kind, the kind numbered 2 would own
    // channels 8 to 11.
    const int first = static_cast<int>(SoundKind::Shot) * Audio::ChannelsPerKind;
    for (int i = 0; i < Audio::ChannelsPerKind; ++i) EXPECT_EQ(channels[i], first + i);
    EXPECT_GE(channels[4], first);
    EXPECT_LT(channels[4], first + Audio::ChannelsPerKind);
    // Reusing a channel makes its sound the newest, so the second extra shot must displace a
    // different one. The indices 4 and 5 are the two extra shots when there are four channels per
    // kind.
    EXPECT_NE(channels[4], channels[5]);
    // A storm of shots never takes the UI's channels.
    EXPECT_EQ(*Audio::Play(click), static_cast<int>(SoundKind::Ui) * Audio::ChannelsPerKind);
}

TEST_F(AudioTest, ADesignerBoundSourcePlaysItsClipWhereItStands) {
    GameObject* go = CreateGameObject("pickup");
    // Off to one side, so that the distance and the pan both show in the recorded call.
    go->transform().SetPosition({10, 0, 0});
    auto* source = go->AddComponent<AudioSource>();
    source->clip = &clip;
    source->volume = 0.5f;
    // The scene's binding calls the registered method by name.
    const MethodInfo* play = source->GetTypeInfo()->FindMethod("Play");
    ASSERT_TRUE(play);
    source->Play();
    ASSERT_EQ(log.size(), 1u);
    // The source's own volume multiplies the loss over distance.
    EXPECT_NEAR(log[0].volume, 0.5f * Audio::Attenuation(10), 1e-4f);
    EXPECT_GT(log[0].pan, 0);
}

}  // namespace

/*
 * Runs the ads consent flow against a scripted Consent that keeps the callbacks it is handed
 * instead of calling them, so a test decides when an answer comes and whether it carries an error.
 * The fixture makes the script current, gathers log lines in a vector and steps the world once,
 * which starts the scene and sends the refresh request. The tests then give the answers by hand
 * and compare form requests and log lines.
 */
#include "ads/AdsConsentController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

namespace bl {
namespace {

// Answers the refresh and the form step when the test says so.
class ScriptedConsent : public Consent {
public:
    std::optional<ConsentRequestParameters> asked;
    Callback updateAnswer;
    Callback formAnswer;
    int formRequests = 0;

    void update(const ConsentRequestParameters& parameters, Callback onUpdated) override {
        asked = parameters;
        // Kept rather than called, so the refresh stays open until a test answers it.
        updateAnswer = std::move(onUpdated);
    }
    void loadAndShowConsentFormIfRequired(Callback onDismissed) override {
        ++formRequests;
        formAnswer = std::move(onDismissed);
    }
};

class AdsConsentControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script and the log sink go in before the first step, because the component asks for
        // its refresh as the scene starts.
        Consent::setCurrent(&consent);
        Log::setSink([this](LogLevel level, std::string_view text) {
            log.push_back((level == LogLevel::Error ? "[error] " : "[info] ") + std::string(text));
        });
        SceneObject& o = world.createObject("Consent");
        o.addComponent<AdsConsentController>();
        world.activate(o);
        world.step(1.0 / 60);  // the scene starts
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is.
        Log::setSink({});
        Consent::setCurrent(nullptr);
    }

    ScriptedConsent consent;
    World world;
    std::vector<std::string> log;
};

TEST_F(AdsConsentControllerTest, TheSceneStartAsksForARefreshWithoutTheUnderAgeTag) {
    ASSERT_TRUE(consent.asked);
    EXPECT_FALSE(consent.asked->tagForUnderAgeOfConsent);
    EXPECT_EQ(consent.formRequests, 0);
}

TEST_F(AdsConsentControllerTest, EachOutcomeLogsItsLines) {
    struct Case {
        const char* what;
        std::optional<FormError> update;
        std::optional<FormError> form;
        int formRequests;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"refresh fails",
         FormError{1, "Consent refresh failed."},
         std::nullopt,
         0,
         {"[error] Consent refresh failed."}},
        {"no form needed", std::nullopt, std::nullopt, 1, {"[info] Consent form Required"}},
        {"form ends in an error",
         std::nullopt,
         FormError{2, "Form unavailable."},
         1,
         {"[info] Consent form Required", "[error] Form unavailable."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // The cases share one fixture, so the count and the log start afresh for each.
        consent.formRequests = 0;
        AdsConsentController::OnConsentInfoUpdated(c.update);
        // A failed refresh asks for no form, so that case has no form answer to give.
        if (consent.formRequests > 0) {
            auto answer = std::move(consent.formAnswer);
            answer(c.form);
        }
        EXPECT_EQ(consent.formRequests, c.formRequests);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(AdsConsentControllerTest, AnAnswerAfterTheSceneHasGoneIsStillHandled) {
    world.destroy(*world.roots().front());
    world.step(1.0 / 60);
    auto answer = std::move(consent.updateAnswer);
    answer(std::nullopt);
    EXPECT_EQ(consent.formRequests, 1);
}

}  // namespace
}  // namespace bl

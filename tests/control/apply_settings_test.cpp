/*
 * Checks ApplySettings against a form brought to a given server and place count as a user would
 * set the boxes. From each reachable pair it must reach the target and report success, with the
 * model's counts, the settings in use and the box texts all matching. Settings that break a rule
 * of the boxes must be refused with false.
 */
#include "control/apply_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/number_text.h"

namespace waitline {
namespace {

struct Counts {
    int servers;
    int places;
};

// A form at start-up, then set to `from` as a user would set the two boxes.
void SetUpAt(Form& form, Counts from)
{
    // Places go to the most first, so that the server count chosen next is not held below the
    // places in use; places then come down to `from.places`.
    FormLoad(form);
    ASSERT_TRUE(ChooseEntry(form, ComboId::QueueCombo, NumberToText(MaxQueueLength)));
    ASSERT_TRUE(ChooseEntry(form, ComboId::ServerCombo, NumberToText(from.servers)));
    ASSERT_TRUE(ChooseEntry(form, ComboId::QueueCombo, NumberToText(from.places)));
    ASSERT_EQ(form.sim.NumServers, from.servers);
    ASSERT_EQ(form.sim.QueueLength, from.places);
}

// Only the counts differ between targets. The distributions and rates are fixed, so comparing with
// SettingsInUse also checks that ApplySettings set those boxes.
Settings Target(Counts to) { return {Distribution::Uniform, Distribution::Regular, 0.25, 2.5, to.servers, to.places}; }

TEST(ApplySettings, EndsAtTheTargetWhateverTheServersAndPlacesInUse)
{
    struct Case {
        const char* what;
        Counts from;
        Counts to;
    };
    // The cases cover both orders that can clash: places dropping below the servers in use, and
    // servers rising above the places in use.
    const std::vector<Case> cases{
        {"start-up to more of both", {1, 3}, {2, 5}},
        {"fewer places than the servers in use", {5, 10}, {1, 1}},
        {"fewer places than the servers, more servers than before", {4, 8}, {3, 3}},
        {"places down to the servers in use", {3, 10}, {3, 3}},
        {"more servers than the places in use", {1, 2}, {5, 10}},
        {"servers up, places down", {1, 10}, {4, 4}},
        {"as it is", {2, 6}, {2, 6}},
    };
    for (const Case& c : cases) {
        Form form;
        SetUpAt(form, c.from);
        EXPECT_TRUE(ApplySettings(form, Target(c.to))) << c.what;
        EXPECT_EQ(form.sim.NumServers, c.to.servers) << c.what;
        EXPECT_EQ(form.sim.QueueLength, c.to.places) << c.what;
        EXPECT_TRUE(SettingsInUse(form.sim) == Target(c.to)) << c.what;
        EXPECT_EQ(form.sim.display.ServerCombo.text, NumberToText(c.to.servers)) << c.what;
        EXPECT_EQ(form.sim.display.QueueCombo.text, NumberToText(c.to.places)) << c.what;
    }
    // Every pair the boxes allow, either way round.
    for (int fromServers = 1; fromServers <= MaxServers; ++fromServers) {
        // Places start at the servers, since the boxes allow only pairs with servers <= places.
        for (int fromPlaces = fromServers; fromPlaces <= MaxQueueLength; ++fromPlaces) {
            for (int servers = 1; servers <= MaxServers; ++servers) {
                for (int places = servers; places <= MaxQueueLength; ++places) {
                    Form form;
                    SetUpAt(form, {fromServers, fromPlaces});
                    // ASSERT ends the test at the first failing pair, whose counts the message
                    // names.
                    ASSERT_TRUE(ApplySettings(form, Target({servers, places})))
                        << fromServers << "/" << fromPlaces << " to " << servers << "/" << places;
                    ASSERT_TRUE(SettingsInUse(form.sim) == Target({servers, places}));
                }
            }
        }
    }
}

TEST(ApplySettings, SaysSoWhenTheSettingsCannotBeTaken)
{
    constexpr Distribution kExp = Distribution::Exponential;
    struct Case {
        const char* what;
        Settings settings;
    };
    // Each case breaks one rule: servers above places, a rate of 0, or a count the boxes do not
    // offer.
    const std::vector<Case> cases{
        {"more servers than places", {kExp, kExp, 1.0, 1.0, 4, 3}},
        {"a rate the box does not take", {kExp, kExp, 0.0, 1.0, 1, 3}},
        {"too many servers", {kExp, kExp, 1.0, 1.0, 6, 10}},
        {"too many places", {kExp, kExp, 1.0, 1.0, 1, 11}},
    };
    for (const Case& c : cases) {
        Form form;
        // A valid 2/6 form is the starting point, so a false result comes from the settings alone.
        SetUpAt(form, {2, 6});
        EXPECT_FALSE(ApplySettings(form, c.settings)) << c.what;
    }
}

}  // namespace
}  // namespace waitline

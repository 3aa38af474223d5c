// The page's module: the functions its script calls, over one Page, and
// those its What if worker calls, over one sweep, in an instance of its own.
// Texts go both ways as UTF-8; a returned text lives until the next call
// returns one.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "web/page.h"
#include "web/page_address.h"
#include "web/page_what_if.h"

namespace {

std::unique_ptr<waitline::web::Page> page;
std::unique_ptr<waitline::web::WhatIfSweep> sweep;
std::string answer;

const char* Answer(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

waitline::web::WhatIfRequest Request(int setting, double from, double to, double step, double seconds,
                                     double replications)
{
    return {
        waitline::batch::kSweptSettings.at(static_cast<std::size_t>(setting)), {from, to, step}, seconds, replications};
}

template <typename Id>
Id IdOf(int index)
{
    return static_cast<Id>(index);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* wl_layout() { return Answer(waitline::web::Page::LayoutJson()); }

// The seed comes as text: a JavaScript number cannot hold every 64-bit seed.
EMSCRIPTEN_KEEPALIVE void wl_start(const char* seed)
{
    page = std::make_unique<waitline::web::Page>(std::stoull(seed));
}

EMSCRIPTEN_KEEPALIVE const char* wl_read_address(const char* query) { return Answer(page->readAddress(query)); }
EMSCRIPTEN_KEEPALIVE const char* wl_state() { return Answer(page->stateJson()); }
EMSCRIPTEN_KEEPALIVE int wl_state_changed() { return page->stateChanged() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const float* wl_packets() { return page->packets(); }
EMSCRIPTEN_KEEPALIVE const char* wl_queue_words() { return Answer(page->queueWords()); }
EMSCRIPTEN_KEEPALIVE const char* wl_analysis() { return Answer(page->analysisJson()); }

EMSCRIPTEN_KEEPALIVE int wl_type(int box, const char* text)
{
    return page->typeText(IdOf<waitline::ComboId>(box), text) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int wl_choose(int box, const char* entry)
{
    return page->chooseEntry(IdOf<waitline::ComboId>(box), entry) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void wl_click(int button) { page->click(IdOf<waitline::ButtonId>(button)); }
EMSCRIPTEN_KEEPALIVE int wl_move_event() { return page->moveEvent(); }
EMSCRIPTEN_KEEPALIVE int wl_check_event() { return page->checkEvent() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int wl_step() { return page->step() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void wl_set_speed(int speed) { page->setSpeed(waitline::kLectureSpeeds.at(speed)); }
EMSCRIPTEN_KEEPALIVE int wl_messages_waiting() { return page->messagesWaiting() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void wl_follow_run(int open) { page->followRun(open != 0); }

// The comparison: opened and closed, its state, table and packets, what the
// user does in it, and its timer events.
EMSCRIPTEN_KEEPALIVE int wl_compare_asked() { return page->comparisonAsked() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void wl_compare_open(int open) { page->openComparison(open != 0); }
EMSCRIPTEN_KEEPALIVE const char* wl_compare_state() { return Answer(page->comparisonState()); }
EMSCRIPTEN_KEEPALIVE const char* wl_compare_table() { return Answer(page->comparisonTable()); }
EMSCRIPTEN_KEEPALIVE const float* wl_compare_packets(int side)
{
    return page->comparisonPackets(IdOf<waitline::QueueSide>(side));
}
EMSCRIPTEN_KEEPALIVE const char* wl_compare_words(int side)
{
    return Answer(page->comparisonWords(IdOf<waitline::QueueSide>(side)));
}
EMSCRIPTEN_KEEPALIVE int wl_compare_move_event() { return page->comparisonMoveEvent(); }
EMSCRIPTEN_KEEPALIVE int wl_compare_check_event() { return page->comparisonCheckEvent() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void wl_compare_click(int button) { page->comparisonClick(IdOf<waitline::ButtonId>(button)); }
EMSCRIPTEN_KEEPALIVE int wl_compare_choose(int box, const char* entry)
{
    return page->comparisonChoose(IdOf<waitline::ComboId>(box), entry) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int wl_compare_type(int box, const char* text)
{
    return page->comparisonType(IdOf<waitline::ComboId>(box), text) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void wl_compare_preset(int preset) { page->comparisonPreset(IdOf<waitline::PresetId>(preset)); }

// What if, on the page's side: the boxes' offer, the request for the worker
// or why it cannot run, and the demo's own value of the swept setting.
EMSCRIPTEN_KEEPALIVE const char* wl_what_if_offer(int setting)
{
    return Answer(waitline::web::WhatIfOfferJson(page->settings(), waitline::batch::kSweptSettings.at(setting)));
}
EMSCRIPTEN_KEEPALIVE const char* wl_what_if_request(int setting, double from, double to, double step, double seconds,
                                                    double replications)
{
    return Answer(
        waitline::web::WhatIfRequestJson(page->settings(), Request(setting, from, to, step, seconds, replications)));
}
EMSCRIPTEN_KEEPALIVE double wl_what_if_marker(int setting)
{
    return waitline::batch::SweptValue(page->settings(), waitline::batch::kSweptSettings.at(setting));
}

// What if, in the worker: the sweep at the settings the page's request gave,
// then its points one at a time, then what it found. Returns the number of
// points, 0 when the request cannot run.
EMSCRIPTEN_KEEPALIVE int wl_sweep_start(const char* settings, int setting, double from, double to, double step,
                                        double seconds, double replications)
{
    const waitline::Settings main = waitline::web::ReadAddress(settings, waitline::Settings{}).settings;
    const waitline::web::WhatIfRequest request = Request(setting, from, to, step, seconds, replications);
    sweep.reset();
    if (!waitline::web::WhatIfProblem(main, request).empty()) {
        return 0;
    }
    sweep = std::make_unique<waitline::web::WhatIfSweep>(main, request);
    return static_cast<int>(sweep->size());
}
EMSCRIPTEN_KEEPALIVE void wl_sweep_point(int k) { sweep->runPoint(static_cast<std::size_t>(k)); }
EMSCRIPTEN_KEEPALIVE const char* wl_sweep_result() { return Answer(sweep->resultJson()); }
}

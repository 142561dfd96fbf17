#include "app/online_setup.hpp"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "online/online_services.hpp"
#include "online/server_address.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/services.hpp"

void SetUpOnlineServices(platform::Engine& engine, const std::string& server) {
    const std::string dataDir = engine.prefs().dataDir();
    if (dataDir.empty()) return;  // a replay watched, or a run that keeps nothing
    std::string address = server;
#ifndef __EMSCRIPTEN__
    if (address.empty()) {
        std::string stored = engine.prefs().GetString("server");
        // A value written by hand ends with a newline.
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (!stored.empty() && blank(stored.back())) stored.pop_back();
        while (!stored.empty() && blank(stored.front())) stored.erase(stored.begin());
        if (stored.empty()) return;
        std::string problem;
        const auto parsed = online::ParseServerAddress(stored, problem);
        if (!parsed) {
            platform::Log::Write("online: the prefs value \"server\" is no address (" + problem +
                                 "); this device's board only");
            return;
        }
        address = *parsed;
    }
#else
    // Only a page has a network: the same build run by node (its tests) has no requests to
    // make and keeps this device's board.
    if (EM_ASM_INT({ return typeof XMLHttpRequest == 'undefined' ? 1 : 0; })) return;
    address.clear();  // the page's own origin: requests go to "/v1/…"
#endif
    online::OnlineOptions options;
    options.server = address;
    options.dataDir = dataDir;
    auto local =
        std::make_unique<platform::LocalGameServices>(dataDir, "Player", &engine.notices());
    engine.SetServices(
        std::make_unique<online::OnlineGameServices>(std::move(local), options, engine.notices()));
}

/*
 * Probes the given output paths in a fixed order and stops at the first that cannot be written, so
 * several bad paths still give one refusal.
 */
#include "app/output_paths.hpp"

#include <string>
#include <utility>

#include "platform/output_file.hpp"
#include "platform/visible_text.hpp"

std::optional<StartupRefusal> CheckOutputPaths(const AppOptions& o) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--report", &o.reportPath},
        {"--screenshot", &o.screenshotPath},
        {"--log-file", &o.logPath},
        {"--record", &o.recordPath},
    };
    for (const auto& [option, path] : outputs) {
        // Empty means the option was not given, since ParseOptions refuses an empty path.
        if (path->empty()) continue;
        const std::string why = platform::WhyNotWritable(*path);
        if (!why.empty())
            return StartupRefusal{2, std::string(option) + " cannot write to \"" +
                                         platform::ShownText(*path, 1024) + "\": " + why + "."};
    }
    return std::nullopt;
}

/*
 * Delivers a log line first to the captures alive at that moment, then to one shared spdlog logger
 * with a console sink and optional file sinks. LogCapture objects join a global list on
 * construction and leave it on destruction, and Write copies the line into those it finds there.
 * The list and the logger are both created on first use, so logging needs no setup call.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_level(spdlog::level::info);
        auto made = std::make_shared<spdlog::logger>("velkar", console);
        made->set_level(spdlog::level::debug);
        // The pattern reaches only the sinks present now; a file sink added later brings its own.
        made->set_pattern("[%l] %v");
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view message) {
    // Captures are filled before any level filtering, so a test sees Debug lines that the console,
    // at Info by default, drops.
    for (LogCapture* capture : Captures())
        capture->lines_.push_back({level, std::string(message)});
    // The message goes in as an argument, so braces in it are not read as placeholders.
    Logger().log(ToSpd(level), "{}", message);
}

void AddFileSink(const std::string& path) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    sink->set_level(spdlog::level::debug);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    Logger().sinks().push_back(sink);
    Logger().flush_on(spdlog::level::warn);
}

void SetConsoleLevel(LogLevel level) {
    // The console sink is the first one because the logger is built with it and file sinks are
    // appended behind it.
    Logger().sinks().front()->set_level(ToSpd(level));
}

}  // namespace log

LogCapture::LogCapture() {
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = Captures();
    // Removal is by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.message.find(text) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.message.find(text) != std::string::npos; });
}

}  // namespace engine

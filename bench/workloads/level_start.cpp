// level_start: the time from the start of this process to the first frame of the level scene,
// headless with a fixed step and a fresh data folder. Prints milliseconds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "gameplay/level/level_manager.h"
#include "scratch_folder.h"

namespace {

// Seconds since boot at which this process started (field 22 of /proc/self/stat).
double ProcessStartSinceBoot() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double UptimeNow() {
    std::ifstream uptime("/proc/uptime");
    double seconds = 0.0;
    uptime >> seconds;
    return seconds;
}

}  // namespace

int main() {
    const bench::ScratchFolder data("level-start");
    engine::log::SetConsoleLevel(engine::LogLevel::Error);
    const auto mainEntered = std::chrono::steady_clock::now();
    double sinceStart = 0.0;
    double sinceMain = 0.0;
    {
        engine::EngineOptions options;
        options.fixedStep = 1.0 / 60;
        options.dataDir = data.Path().string();
        options.settings["audio"] = "virtual";
        engine::Engine engine(options);
        engine.LoadScene("InitScene");
        std::int64_t frames = 0;
        // The first frame of the level scene is the one in which its components first run.
        while (!Velkar::LevelManager::Instance.Get() && frames < 6000) {
            engine.RunFrame();
            ++frames;
        }
        engine.RunFrame();
        sinceStart = UptimeNow() - ProcessStartSinceBoot();
        sinceMain = std::chrono::duration<double>(std::chrono::steady_clock::now() - mainEntered).count();
        std::printf("level_start: first level frame after %lld frames\n", static_cast<long long>(frames + 1));
    }
    std::printf("level_start: %.1f ms from process start (%.1f ms from main)\n", sinceStart * 1000.0,
                sinceMain * 1000.0);
    return 0;
}

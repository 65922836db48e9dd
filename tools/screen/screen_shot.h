// Screenshots of the screen sources: each layout drawn by the OpenGL back end (under Xvfb when
// there is no display) at the 1080x1920 reference and saved at half size, and the UI kit page.
#pragma once

#include <filesystem>
#include <string>

namespace ScreenShot {

/// One source ("UI/GameBoard", "Menu") in one language ("zh", "zht", "en") into `file`.
int RenderOne(const std::filesystem::path& src, const std::filesystem::path& assets,
              const std::string& name, const std::string& lang, const std::filesystem::path& file);
/// Every source in zh and en: <dir>/<Name>-zh.png and <Name>-en.png.
int RenderAll(const std::filesystem::path& src, const std::filesystem::path& assets,
              const std::filesystem::path& dir);
/// Every sprite of the atlas "UI" at its size with its name, sliced ones also stretched.
int RenderKit(const std::filesystem::path& assets, const std::filesystem::path& file);

/// Without a display, runs this program again under xvfb-run with the same arguments; returns
/// its exit status, or -1 when a display is there (the caller draws itself).
int RunUnderXvfb(int argc, char** argv);

}  // namespace ScreenShot

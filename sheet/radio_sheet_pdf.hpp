#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "records/radio_sheet.hpp"

namespace ferrolink::sheet {

/// The radio sheets as one PDF document, drawn by Qt's PDF writer: A4 pages, each radio starting
/// on a page of its own and going on to a second only when its changes do not fit on the first.
/// The text is real text in embedded fonts, so it can be selected and searched. Needs a
/// GuiSession (or the window's application object).
std::string radioSheetsPdf(const std::vector<records::RadioSheet>& sheets);

/// Saves radioSheetsPdf to `path`, replacing a file there only once the new one is complete.
/// Throws std::filesystem::filesystem_error as writeFileAtomically does.
void saveRadioSheets(const std::vector<records::RadioSheet>& sheets,
                     const std::filesystem::path& path);

}  // namespace ferrolink::sheet

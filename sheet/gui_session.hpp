#pragma once

#include <memory>

class QGuiApplication;

namespace ferrolink::sheet {

/// What drawing text needs of Qt: an application object with a font database. A program that has
/// none (the command line) gets one on the offscreen platform for as long as this value lives, so
/// no display is needed; in a program with a window this does nothing. Throws std::runtime_error
/// when the program has an application object without fonts (a bare QCoreApplication).
class GuiSession {
public:
    GuiSession();
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    std::unique_ptr<QGuiApplication> application_;
};

}  // namespace ferrolink::sheet

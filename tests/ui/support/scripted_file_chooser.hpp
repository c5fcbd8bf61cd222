#pragma once

#include <deque>

#include "workspace/file_chooser.hpp"

namespace ferrolink::test_support {

/// The plan dialogs with answers given in advance; an answer of nothing is a cancel, and so is
/// every question asked after the answers have run out.
class ScriptedFileChooser final : public FileChooser {
public:
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> openAnswers;

    std::optional<QString> chooseSaveLocation(PlanFileKind, const QString&) override {
        return next(saveAnswers);
    }
    std::optional<QString> chooseFileToOpen() override { return next(openAnswers); }

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace ferrolink::test_support

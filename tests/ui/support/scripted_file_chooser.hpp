#pragma once

#include <deque>

#include "workspace/file_chooser.hpp"

namespace ferrolink::test_support {

/// The plan dialogs with answers given in advance; an empty answer is a cancel, and so is every
/// question asked after the answers have run out.
class ScriptedFileChooser final : public FileChooser {
public:
    std::deque<QString> saveAnswers;
    std::deque<QString> openAnswers;

    std::optional<QString> chooseSaveLocation(PlanFileKind, const QString&) override {
        return next(saveAnswers);
    }
    std::optional<QString> chooseFileToOpen() override { return next(openAnswers); }

private:
    static std::optional<QString> next(std::deque<QString>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }
};

}  // namespace ferrolink::test_support

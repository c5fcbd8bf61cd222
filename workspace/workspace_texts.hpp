#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "model/radio_model.hpp"

namespace ferrolink {

/// Every text the workspace shows: status lines, notices and panel messages, word for word.
namespace WorkspaceTexts {

/// "ZP5K" or "ZP5Ki".
QString displayName(RadioModel model);

// Cables and connection.
QString modelSelected(RadioModel model);
QString chooseModelThenRead();
QString chooseCableThenRead();
QString connectionListRefreshed();
QString resettingConnection();
QString connectionRefreshed();
QString cableNotReset();

// Notices shared by the radio commands.
QString noCableTitle();
QString noCableMessage();

// Reading.
QString chooseRadioTypeTitle();
QString chooseRadioTypeMessage();
QString readingAttached(RadioModel model);
QString readingAndIdentifying();
QString readAndBackedUp(RadioModel model);
QString readStopped(RadioModel model);

// Programming and verification.
QString readRadioFirstTitle();
QString readRadioFirstMessage();
QString preparingCompanyProgramming(RadioModel model);
QString programmedBlocks(RadioModel model, int acknowledgedBlocks);
QString programmedSuccessfully(RadioModel model);
QString programmingStopped(const QString& description);
/// The notice of a write (Program's or a restore's) that stopped part-way: its description, then
/// the backup the radio can be restored from.
QString writeStoppedNotice(const QString& description, const std::filesystem::path& backup);
QString companyProgrammingStoppedTitle();
/// The button that offers a Cable Check beside a failure that is the cable's.
QString cableCheckOffer();
QString programmingComplete();
QString selectCableFirst(RadioModel model);
QString readingPowerCycled(RadioModel model);
QString verifiedStatus();
QString verifiedTitle(RadioModel model);
QString verifiedMessage(const std::filesystem::path& report);
QString pendingWriteNeedsVerification();
QString verificationIncompleteTitle(RadioModel model);
/// "Complete. Attach the next ZP5K and click Read Radio.", with "radio" when no model is chosen.
QString attachNextRadio(std::optional<RadioModel> model);

QString recordNotSavedTitle();
/// The write itself succeeded; `description` says why its record could not be saved.
QString recordNotSavedMessage(const QString& description);

// The window's controls and panels.
QString readRadioLabel();
QString readingLabel();
QString readFailedTitle();
QString completeTitle();
QString planValid();
QString planIssues(qsizetype count);
QString awaitingBackups();
QString masterOrigin(RadioModel model);

// Closing the window.
QString stillWorkingTitle();
QString readRunningMessage();
QString writeRunningMessage();
QString verificationRunningMessage();
QString writeNotVerifiedTitle();
/// The question before closing with a write not verified: how to verify it later with
/// `command`, or, without a saved record (`command` empty), that it cannot be verified later.
QString writeNotVerifiedMessage(RadioModel model, const QString& command);
/// The questions before reading or programming again the radio whose write is not verified.
QString readUnverifiedQuestion(RadioModel model);
QString programUnverifiedQuestion(RadioModel model);

// Fleet Records.
/// The summary while the record folder `folder` does not exist yet.
QString noRadioReadYet(const std::filesystem::path& folder);

// Activity words of the busy indicator.
QString refreshingActivity();
QString readingActivity();
QString verifyingActivity();
QString programmingActivity();

// The plan commands.
QString companyPlanTitle();
QString companyPlanMessage();
QString planSavedTitle();
QString planSavedMessage();
QString couldNotSaveTitle();
QString couldNotOpenTitle();
QString csvExportedTitle();
QString csvExportedMessage();
QString couldNotExportTitle();
QString jsonPlanProposedName();
QString csvPlanProposedName();

QString radioSheetSavedTitle();
/// "Saved the radio sheet of 5K2604117 as Radio Sheet 5K2604117.pdf."
QString radioSheetSavedMessage(const std::string& serial, const std::filesystem::path& file);
QString couldNotSaveSheetTitle();
/// "Radio Sheet 5K2604117.pdf".
QString radioSheetProposedName(const std::string& serial);

}  // namespace WorkspaceTexts

}  // namespace ferrolink

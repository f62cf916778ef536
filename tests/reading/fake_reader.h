/*
 * FakeView implements ReadingView by recording each message box, status, field set and body action
 * in public members and by answering questions and password prompts from queues the test fills
 * beforehand. FakeReader joins a FakeView to a real ReadingSession, and FakeReaders gives the core
 * a factory that creates each reader and keeps it alive. A test fills answers and passwords before
 * the core asks, then inspects the recorded members.
 */
#pragma once
// A reading window without pixels for the core's tests: it records what the core shows and
// answers its questions from a script.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "reading/reading_opener.h"

namespace plumeroc::reading::testing {

class FakeView final : public ReadingView {
 public:
  struct Box {
    std::string caption;
    std::string text;
    bool question;
  };
  std::deque<app::Answer> answers;          // No when empty
  std::deque<PasswordAnswer> passwords;     // Refused when empty
  std::vector<Box> boxes;
  std::vector<std::string> statuses;
  std::vector<std::string> passwordLogins;
  MessageFields fields;
  bool archiveOffered = true, favouritesOffered = true;
  int bodyShown = 0, bodyRefreshed = 0, attachmentLists = 0, bandEnlarged = 0;
  bool closeRequested = false;
  std::string bodyHtml = "<p>corps</p>";

  // Each question is recorded with question set to true; the next queued answer is consumed, or No
  // once the queue is empty.
  app::Answer ask(std::string_view caption, std::string_view text, app::MessageIcon, app::MessageButtons) override {
    boxes.push_back({std::string(caption), std::string(text), true});
    if (answers.empty()) return app::Answer::No;
    const app::Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void inform(std::string_view caption, std::string_view text, app::MessageIcon) override {
    boxes.push_back({std::string(caption), std::string(text), false});
  }
  // The login asked about is recorded; an empty queue gives a default-constructed answer.
  PasswordAnswer askMessagePassword(std::string_view login) override {
    passwordLogins.emplace_back(login);
    if (passwords.empty()) return {};
    PasswordAnswer a = passwords.front();
    passwords.pop_front();
    return a;
  }
  void setStatus(std::string_view text) override { statuses.emplace_back(text); }
  void showFields(const MessageFields& f) override { fields = f; }
  void setStoreCommands(bool archive, bool favourites) override {
    archiveOffered = archive;
    favouritesOffered = favourites;
  }
  void showBody() override { ++bodyShown; }
  void refreshBody() override { ++bodyRefreshed; }
  void showAttachments() override { ++attachmentLists; }
  void enlargeAttachmentBand() override { ++bandEnlarged; }
  void closeWindow() override { closeRequested = true; }
  // done runs before fetchBody returns, with bodyHtml for the HTML form and a fixed text
  // otherwise, so the core's continuation runs synchronously.
  void fetchBody(BodyForm form, std::function<void(std::string)> done) override {
    done(form == BodyForm::Html ? bodyHtml : "corps");
  }
  bool printBody() override { return true; }
  bool copySelection() override { return false; }
  void findInBody() override {}

  // Matches whole texts of questions and notices alike.
  bool said(std::string_view text) const {
    for (const auto& b : boxes)
      if (b.text == text) return true;
    return false;
  }
};

class FakeReader final : public ReaderWindow {
 public:
  FakeReader(ReadingServices& services, const std::string& basePath, ReadingSession::Mode mode, bool replyOnLoad)
      : session_(services, view, basePath, mode, replyOnLoad) {}
  ReadingSession& session() override { return session_; }
  // Unlike closeWithoutAsking, discard also sets the discarded flag before closing the session.
  void discard() override {
    discarded = true;
    session_.close();
  }
  void show() override { ++shown; }
  void hide() override {}
  void closeWithoutAsking() override { session_.close(); }

  FakeView view;
  int shown = 0;
  bool discarded = false;

 private:
  // Declared after view, so view is built before the session that takes a reference to it and
  // destroyed after it.
  ReadingSession session_;
};

// Makes FakeReaders and keeps them.
struct FakeReaders {
  std::vector<std::unique_ptr<FakeReader>> made;
  ReaderFactory factory() {
    // Each reader is owned by made; the returned pointer stays valid while this FakeReaders lives.
    return [this](ReadingServices& s, const std::string& base, ReadingSession::Mode mode, bool reply) {
      made.push_back(std::make_unique<FakeReader>(s, base, mode, reply));
      return made.back().get();
    };
  }
  // Requires at least one reader to have been made.
  FakeReader& last() { return *made.back(); }
};

}  // namespace plumeroc::reading::testing

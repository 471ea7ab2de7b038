/*
 * Stands in for the user wherever the code under test asks something. Each call first logs its
 * argument, then takes the front entry of the queue for its kind, so with the queues filled
 * beforehand the third queued answer goes to the third ask(). Open and save dialogs keep separate
 * queues and logs.
 */
#pragma once
// A prompter for tests: records every message and answers from a script.

#include <deque>
#include <string>
#include <vector>

#include "core/prompter.h"

namespace radiocps::testing {

class ScriptedPrompter : public Prompter {
public:
    std::vector<Message> messages;               // every box shown, in order
    std::deque<Answer> answers;                  // next answers; Ok (or Cancel) when empty
    std::deque<std::optional<std::string>> openChoices;
    std::deque<std::optional<std::string>> saveChoices;
    std::vector<FileDialogRequest> openRequests, saveRequests;

    Answer ask(const Message& message) override {
        messages.push_back(message);
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        // With nothing scripted, a box with Ok or OkCancel buttons is accepted; any other set gets
        // Cancel, so a test wanting another reply must queue it.
        return message.buttons == Buttons::Ok || message.buttons == Buttons::OkCancel ? Answer::Ok
                                                                                       : Answer::Cancel;
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& r) override {
        openRequests.push_back(r);
        return pop(openChoices);
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& r) override {
        saveRequests.push_back(r);
        return pop(saveChoices);
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& m : messages) t.push_back(m.text);
        return t;
    }

private:
    // An exhausted queue and a queued nullopt look the same to the caller.
    static std::optional<std::string> pop(std::deque<std::optional<std::string>>& q) {
        if (q.empty()) return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

}  // namespace radiocps::testing

// Checks that code refuses its input with an error of one kind, and what the error says.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

// Runs f, which must throw an E, and gives the error's message; nothing, and a failure, when f
// throws nothing. An error of another kind goes on up and fails the test.
template <class E>
std::optional<std::string> errorMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return std::string(e.what());
    }
    ADD_FAILURE() << "accepted";
    return std::nullopt;
}

// Runs f, which must throw an E whose message holds every one of these texts.
template <class E>
void expectErrorNaming(const std::function<void()>& f, std::initializer_list<std::string_view> texts) {
    const std::optional<std::string> message = errorMessage<E>(f);
    if (!message) return;
    for (std::string_view text : texts) EXPECT_NE(message->find(text), std::string::npos) << *message;
}

}  // namespace test_support

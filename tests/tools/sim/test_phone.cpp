// The phone's dialogue, byte by byte, without a terminal.
#include "tools/sim/phone.hpp"
#include "tests/tools/sim/sample_upload.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The line joins echoes and answers as a listener on the wire would get them, while the replies
// keep what the wire does not show: delays, log lines, the finished logo and the hang-up flag.
struct Heard {
    std::string line;  // echoes and answers, in order
    std::vector<PhoneReply> replies;
};

// Feeds the phone one byte at a time and never waits: a reply's delay is only recorded, so slow
// phones are tested at full speed. The phone keeps its state between calls, so a test can build up
// a dialogue.
Heard Say(SimPhone& phone, std::string_view bytes) {
    Heard heard;
    for (const char c : bytes) {
        PhoneStep step = phone.Hear(static_cast<std::uint8_t>(c));
        // The echo goes in before the answer because the step for a CR can bring both: "AT\r" is
        // complete before "\r\nOK\r\n" begins.
        heard.line += step.echo;
        if (step.reply) {
            heard.line += step.reply->bytes;
            // The move comes last, after the reply's bytes have been added to the line.
            heard.replies.push_back(std::move(*step.reply));
        }
    }
    return heard;
}

// Packets are numbered from 1 and the texts from 0, so packet 1 is texts[0]; a sequence of 0 would
// read before the array.
std::string LogoCommand(const SampleUpload& upload, int sequence) {
    return "AT+LOGO=\"" + upload.texts[sequence - 1] + "\"\r\n";
}

TEST(SimPhone, AnswersTheCommandSet) {
    struct Case {
        const char* said;
        const char* line;  // what comes back, echo included
    };
    const Case cases[] = {
        {"AT\r\n", "AT\r\r\nOK\r\n"},  // the LF after CR is neither heard nor echoed
        {"at\r\n", "at\r\r\nOK\r\n"},
        {"Atz\r", "Atz\r\r\nOK\r\n"},
        {"ATE1\r\n", "ATE1\r\r\nOK\r\n"},
        {"ATI\r\n", "ATI\r\r\nERROR\r\n"},
        {"AT+LOGO\r\n", "AT+LOGO\r\r\nERROR\r\n"},
        {"xAT\r\n", "xAT\r\r\nERROR\r\n"},
        {"\r\n", "\r"},                    // an empty line is echoed, not answered
        {"A\nT\r\n", "A\nT\r\r\nOK\r\n"},  // a stray LF is no part of the command
        {"AT\r\nAT\r\n", "AT\r\r\nOK\r\nAT\r\r\nOK\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // Each case gets a new phone with its echo on, so neither an echo setting nor an
        // unfinished line carries over from the case before.
        SimPhone phone({});
        EXPECT_EQ(Say(phone, c.said).line, c.line);
    }
}

// A switch of the echo counts from the next line on, because a command is echoed while it is still
// being heard. That is why ATE0 itself comes back, while ate1 and the ATZ sent with the echo off
// do not.
TEST(SimPhone, EchoFollowsAte0Ate1AndAtz) {
    SimPhone phone({});
    EXPECT_EQ(Say(phone, "ATE0\r\n").line, "ATE0\r\r\nOK\r\n");
    EXPECT_FALSE(phone.EchoOn());
    EXPECT_EQ(Say(phone, "AT\r\n").line, "\r\nOK\r\n");
    EXPECT_EQ(Say(phone, "ate1\r\n").line, "\r\nOK\r\n");
    EXPECT_EQ(Say(phone, "AT\r\n").line, "AT\r\r\nOK\r\n");
    Say(phone, "ATE0\r\n");
    EXPECT_EQ(Say(phone, "ATZ\r\n").line, "\r\nOK\r\n");
    EXPECT_TRUE(phone.EchoOn());
}

// The phone still answers OK to ATE0, so only the echo of the next command shows that nothing was
// switched off.
TEST(SimPhone, EchoThatAte0LeavesOn) {
    PhoneFaults faults;
    faults.echoStaysOn = true;
    SimPhone phone(faults);
    EXPECT_EQ(Say(phone, "ATE0\r\n").line, "ATE0\r\r\nOK\r\n");
    EXPECT_TRUE(phone.EchoOn());
    EXPECT_EQ(Say(phone, "AT\r\n").line, "AT\r\r\nOK\r\n");
}

TEST(SimPhone, CommandsAnswerAfterTheirOwnDelays) {
    PhoneFaults faults;
    faults.commandDelayMs = {{"ATZ", 2500}, {"ATE0", 1500}, {"AT", 1200}};
    // The store time is set only to show that it stays with the packets: ATE1 and ATI have no
    // delay of their own and must answer at 0 ms, not 300.
    faults.storeDelayMs = 300;
    SimPhone phone(faults);
    const std::pair<const char*, int> cases[] = {{"ATZ\r\n", 2500},  {"atz\r\n", 2500}, {"ATE1\r\n", 0},
                                                 {"ATE0\r\n", 1500}, {"AT\r\n", 1200},  {"ATI\r\n", 0}};
    for (const auto& [said, delay] : cases) {
        const Heard heard = Say(phone, said);
        ASSERT_EQ(heard.replies.size(), 1u) << said;
        EXPECT_EQ(heard.replies[0].delayMs, delay) << said;
    }
}

// However far the line runs over, it gets a single ERROR, and only at its end. The AT that follows
// must be answered OK, which shows that nothing of the long line was left in front of it.
TEST(SimPhone, AnOverlongLineIsRefusedAndForgotten) {
    SimPhone phone({});
    Say(phone, "ATE0\r");
    const Heard heard = Say(phone, "AT" + std::string(SimPhone::kMaxLine + 10, 'A') + "\r\n");
    EXPECT_EQ(heard.line, "\r\nERROR\r\n");
    EXPECT_NE(heard.replies.at(0).logLine.find("line too long"), std::string::npos);
    EXPECT_EQ(Say(phone, "AT\r\n").line, "\r\nOK\r\n");
}

TEST(SimPhone, TakesAWholeUploadAndHandsOverTheLogo) {
    const SampleUpload upload = MakeSampleUpload();
    SimPhone phone({});
    Say(phone, "ATE0\r\n");
    for (int n = 1; n <= kPacketCount; ++n) {
        const Heard heard = Say(phone, LogoCommand(upload, n));
        ASSERT_EQ(heard.line, "\r\nOK\r\n") << "packet " << n;
        const PhoneReply& reply = heard.replies.at(0);
        EXPECT_NE(reply.logLine.find("(packet " + std::to_string(n) + ") -> OK"), std::string::npos) << reply.logLine;
        // The logo is handed over with the tenth answer and no earlier, so whoever saves it can
        // take its presence as the sign that the upload is complete.
        EXPECT_EQ(reply.logo.has_value(), n == kPacketCount);
        if (reply.logo) {
            EXPECT_EQ(*reply.logo, upload.codes);
        }
    }
}

TEST(SimPhone, BadPacketGetsErrorAndTheReasonInTheLog) {
    const SampleUpload upload = MakeSampleUpload();
    SimPhone phone({});
    Say(phone, "ATE0\r\n");
    std::string command = LogoCommand(upload, 2);
    // The first 9 characters are AT+LOGO=" and so index 20 lies inside the Base64. The new letter
    // always differs from the old one and is itself valid Base64, which leaves the checksum to
    // notice the change.
    command[20] = command[20] == 'A' ? 'B' : 'A';
    const Heard heard = Say(phone, command);
    EXPECT_EQ(heard.line, "\r\nERROR\r\n");
    EXPECT_NE(heard.replies.at(0).logLine.find("-> ERROR (bad checksum)"), std::string::npos)
        << heard.replies.at(0).logLine;
}

// Packet 4 is refused each time it comes, while packet 2 uses up its single refusal on the first
// copy and is then taken however often it returns.
TEST(SimPhone, RefusalsFollowTheirSwitches) {
    const SampleUpload upload = MakeSampleUpload();
    PhoneFaults faults;
    faults.refuse = {4};
    faults.refuseOnce = {2};
    SimPhone phone(faults);
    Say(phone, "ATE0\r\n");
    const auto answer = [&](int n) { return Say(phone, LogoCommand(upload, n)).line; };
    EXPECT_EQ(answer(1), "\r\nOK\r\n");
    EXPECT_EQ(answer(2), "\r\nERROR\r\n");
    EXPECT_EQ(answer(2), "\r\nOK\r\n");
    EXPECT_EQ(answer(4), "\r\nERROR\r\n");
    EXPECT_EQ(answer(4), "\r\nERROR\r\n");
    EXPECT_EQ(answer(2), "\r\nOK\r\n") << "refused once only, not once per upload";
}

TEST(SimPhone, LostCopyIsNeitherAnsweredNorTaken) {
    const SampleUpload upload = MakeSampleUpload();
    PhoneFaults faults;
    faults.lose = {2, 10};
    SimPhone phone(faults);
    Say(phone, "ATE0\r\n");
    for (int n = 1; n <= kPacketCount; ++n) {
        // Packets 2 and 10 are sent twice and the others once, twelve commands in all.
        for (int copy = 1; copy <= (faults.lose.contains(n) ? 2 : 1); ++copy) {
            const Heard heard = Say(phone, LogoCommand(upload, n));
            const bool lost = faults.lose.contains(n) && copy == 1;
            EXPECT_EQ(heard.line, lost ? "" : "\r\nOK\r\n") << "packet " << n << " copy " << copy;
            // A lost copy still yields a reply, one without bytes, so that its log line reaches
            // the simulator's log.
            const PhoneReply& reply = heard.replies.at(0);
            // Only the copy that got through completes the logo.
            EXPECT_EQ(reply.logo.has_value(), n == kPacketCount && !lost) << "packet " << n << " copy " << copy;
            if (lost) {
                EXPECT_EQ(reply.logLine, "lost on the line: the first copy of packet " + std::to_string(n) +
                                             " (--lose " + std::to_string(n) + ")");
            }
        }
    }
    EXPECT_EQ(Say(phone, LogoCommand(upload, 2)).line, "\r\nOK\r\n") << "only the first copy is lost";
}

TEST(SimPhone, LostCopyIsNotEchoedEither) {
    const SampleUpload upload = MakeSampleUpload();
    PhoneFaults faults;
    faults.lose = {3};
    SimPhone phone(faults);  // echo on
    const std::string command = LogoCommand(upload, 3);
    EXPECT_EQ(Say(phone, command).line, "");
    // The expected echo drops only the final LF of the command, since the phone echoes up to the
    // CR.
    EXPECT_EQ(Say(phone, command).line, command.substr(0, command.size() - 1) + "\r\nOK\r\n");
}

TEST(SimPhone, NoiseFollowsOnlyThePacketsFirstAnswer) {
    const SampleUpload upload = MakeSampleUpload();
    PhoneFaults faults;
    faults.refuseOnce = {2};
    faults.noiseAfter = {2};
    SimPhone phone(faults);
    Say(phone, "ATE0\r\n");
    const Heard first = Say(phone, LogoCommand(upload, 2));
    ASSERT_TRUE(first.line.starts_with("\r\nERROR\r\n")) << first.line;
    // The answer "\r\nERROR\r\n" is 9 characters long, so what follows it is the noise.
    const std::string noise = first.line.substr(9);
    EXPECT_FALSE(noise.empty());
    EXPECT_EQ(noise.find("\r\n"), std::string::npos) << "noise opens no line";
    EXPECT_EQ(Say(phone, LogoCommand(upload, 2)).line, "\r\nOK\r\n");
}

// A packet's own time replaces the general one and is not added to it: packet 3 waits 2500 ms, not
// 2600, and packet 5 answers at once although the others take 100.
TEST(SimPhone, StoresEachPacketInItsOwnTimeAndCanChatAfterOne) {
    const SampleUpload upload = MakeSampleUpload();
    PhoneFaults faults;
    faults.storeDelayMs = 100;
    faults.packetStoreDelayMs = {{3, 2500}, {5, 0}};
    faults.unsolicitedAfter = {4};
    faults.lose = {6, 6};
    SimPhone phone(faults);
    Say(phone, "ATE0\r\n");
    const int expectedDelay[] = {100, 100, 2500, 100, 0};
    for (int n = 1; n <= 5; ++n) {
        const Heard heard = Say(phone, LogoCommand(upload, n));
        ASSERT_EQ(heard.replies.size(), 1u);
        EXPECT_EQ(heard.replies[0].delayMs, expectedDelay[n - 1]) << "packet " << n;
        // The unsolicited lines travel in the same reply as the OK, so they share its delay and
        // cannot arrive ahead of it.
        EXPECT_EQ(heard.line, n == 4 ? "\r\nOK\r\n\r\nRING\r\n\r\n+CMTI: \"SM\",3\r\n" : "\r\nOK\r\n")
            << "packet " << n;
    }
    // Two copies of packet 6 lost, the third heard.
    EXPECT_EQ(Say(phone, LogoCommand(upload, 6)).line, "");
    EXPECT_EQ(Say(phone, LogoCommand(upload, 6)).line, "");
    EXPECT_EQ(Say(phone, LogoCommand(upload, 6)).line, "\r\nOK\r\n");
}

// The phone only marks the reply; its OK is still among the bytes, so the packet counts as
// answered before the line drops.
TEST(SimPhone, HangUpComesWithTheAnswerToItsPacket) {
    const SampleUpload upload = MakeSampleUpload();
    PhoneFaults faults;
    faults.hangupAfter = 2;
    SimPhone phone(faults);
    Say(phone, "ATE0\r\n");
    EXPECT_FALSE(Say(phone, LogoCommand(upload, 1)).replies.at(0).hangUp);
    const Heard second = Say(phone, LogoCommand(upload, 2));
    EXPECT_EQ(second.line, "\r\nOK\r\n");
    EXPECT_TRUE(second.replies.at(0).hangUp);
}

// Commands are still judged when nothing is sent, and the log keeps the answer that was held back.
// The echo is silenced as well, though it starts switched on.
TEST(SimPhone, SilentPhoneHearsButSaysNothing) {
    PhoneFaults faults;
    faults.silent = true;
    SimPhone phone(faults);
    const Heard heard = Say(phone, "AT\r\nATX\r\n");
    EXPECT_EQ(heard.line, "");
    ASSERT_EQ(heard.replies.size(), 2u);
    EXPECT_EQ(heard.replies[0].logLine, "heard AT -> OK (not sent: --silent)");
    EXPECT_EQ(heard.replies[1].logLine, "heard ATX -> ERROR (not sent: --silent)");
}

// ATE0 has no effect on a looped-back line: the AT after it is echoed too. The log still names the
// answer a phone would have given.
TEST(SimPhone, LoopedBackLineEchoesEverythingAndAnswersNothing) {
    PhoneFaults faults;
    faults.echoOnly = true;
    SimPhone phone(faults);
    EXPECT_EQ(Say(phone, "ATE0\r\n").line, "ATE0\r");
    const Heard heard = Say(phone, "AT\r\n");
    EXPECT_EQ(heard.line, "AT\r");
    EXPECT_EQ(heard.replies.at(0).logLine, "heard AT -> OK (not sent: --echo-only)");
}

// The answer to packet 2 itself still goes out, and silence starts with the next command. Commands
// go on taking effect unanswered: ATZ turns the echo on again, so the last AT comes back as "AT\r"
// with no OK behind it.
TEST(SimPhone, MuteOnceItsPacketIsStored) {
    const SampleUpload upload = MakeSampleUpload();
    PhoneFaults faults;
    faults.muteAfter = 2;
    SimPhone phone(faults);
    Say(phone, "ATE0\r\n");
    EXPECT_EQ(Say(phone, LogoCommand(upload, 1)).line, "\r\nOK\r\n");
    EXPECT_EQ(Say(phone, LogoCommand(upload, 2)).line, "\r\nOK\r\n");
    EXPECT_EQ(Say(phone, LogoCommand(upload, 3)).line, "");
    EXPECT_EQ(Say(phone, "ATZ\r\n").line, "");
    EXPECT_EQ(Say(phone, "AT\r\n").line, "AT\r") << "the echo that ATZ turned back on still comes";
}

// This switch applies to plain commands too, whereas unsolicitedAfter waits for the packets it
// names.
TEST(SimPhone, UnsolicitedLinesFollowEachAnswer) {
    PhoneFaults faults;
    faults.unsolicited = true;
    SimPhone phone(faults);
    Say(phone, "ATE0\r\n");
    EXPECT_EQ(Say(phone, "AT\r\n").line, "\r\nOK\r\n\r\nRING\r\n\r\n+CMTI: \"SM\",3\r\n");
}

TEST(LogText, EscapesNoiseAndShortensLongLines) {
    EXPECT_EQ(LogText("AT\x01\xFF"), "AT\\x01\\xFF");
    const std::string longLine = "AT+LOGO=\"" + std::string(212, 'Q') + "\"";
    // The 222 characters shrink to the first 24, an ellipsis and the last 12, so the command's
    // name and its closing quote both stay readable.
    EXPECT_EQ(LogText(longLine), "AT+LOGO=\"QQQQQQQQQQQQQQQ\u2026QQQQQQQQQQQ\"");
}

}  // namespace

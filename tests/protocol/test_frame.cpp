// cFrame and cIOFrame: the byte-string and record rules, and EMobileError.
#include "protocol/frame.hpp"
#include "protocol/mobile_error.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Data is null exactly when Length is 0.
void ExpectInvariant(const cFrame& frame) {
    // Comparing the two conditions checks both directions: a null pointer with a length of 2
    // fails, and so does a non-null pointer with a length of 0.
    EXPECT_EQ(frame.Data() == nullptr, frame.Length() == 0);
}

// It is never called here. Only its address matters, as a non-null value for FullRecord to store
// and ExpectSameRecord to compare.
void Callback(cIOFrame*) {}

// One row of the table: apply works on a newly made, empty frame, and bytes is the whole content
// expected afterwards.
struct FrameCase {
    const char* name;
    std::function<void(cFrame&)> apply;
    // A std::string rather than a C string, so that a row can expect a NUL among its bytes.
    std::string bytes;
};

class FrameOperation : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameOperation, GivesTheBytes) {
    cFrame frame;
    GetParam().apply(frame);
    EXPECT_EQ(FrameView(frame), GetParam().bytes);
    // An empty frame must report 0 as its last byte. The cast is needed where char is signed: a
    // byte of 0x80 or above would otherwise be compared as a negative number.
    EXPECT_EQ(frame.LastByte(), GetParam().bytes.empty() ? 0 : static_cast<std::uint8_t>(GetParam().bytes.back()));
    ExpectInvariant(frame);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameOperation,
    testing::Values(FrameCase{"New", [](cFrame&) {}, ""},
                    FrameCase{"SetCountZero",
                              [](cFrame& f) {
                                  f.SetText("AT");
                                  // The count decides, not the text: three characters are on
                                  // offer, but a count of 0 must leave the frame empty and drop
                                  // the earlier "AT".
                                  f.Set("xyz", 0);
                              },
                              ""},
                    FrameCase{"SetTextEmpty",
                              [](cFrame& f) {
                                  f.SetText("AT");
                                  f.SetText("");
                              },
                              ""},
                    FrameCase{"SetKeepsNul", [](cFrame& f) { f.Set("A\0T", 3); }, std::string("A\0T", 3)},
                    FrameCase{"AppendZeroToEmpty", [](cFrame& f) { f.Append("x", 0); }, ""},
                    FrameCase{"AppendZeroToFull",
                              [](cFrame& f) {
                                  f.SetText("AT");
                                  f.Append("x", 0);
                              },
                              "AT"},
                    FrameCase{"AppendNegative",
                              [](cFrame& f) {
                                  f.SetText("AT");
                                  // A count of -1 must leave the two bytes alone, not be taken as
                                  // a huge unsigned length.
                                  f.Append("x", -1);
                              },
                              "AT"},
                    FrameCase{"AppendLineEnd",
                              [](cFrame& f) {
                                  f.SetText("AT");
                                  f.Append("\r\n", 2);
                              },
                              "AT\r\n"},
                    FrameCase{"AppendToEmpty", [](cFrame& f) { f.Append("OK", 2); }, "OK"},
                    FrameCase{"AppendOwnBytes",
                              [](cFrame& f) {
                                  f.SetText("AT");
                                  // The source is the frame's own buffer, so growing it must not
                                  // lose the old bytes before they are copied: "AT" becomes
                                  // "ATAT".
                                  f.Append(f.Data(), 2);
                              },
                              "ATAT"},
                    FrameCase{"SetFromOwnBytes",
                              [](cFrame& f) {
                                  f.SetText("ATZ");
                                  // The source starts inside the buffer that is being replaced.
                                  // Freeing or overwriting it before the copy would spoil the
                                  // result: from "ATZ", offset 1 and count 2 give "TZ".
                                  f.Set(f.Data() + 1, 2);
                              },
                              "TZ"},
                    FrameCase{"Clear",
                              [](cFrame& f) {
                                  f.SetText("AT");
                                  f.Clear();
                              },
                              ""},
                    FrameCase{"AssignEmptyToFull",
                              [](cFrame& f) {
                                  f.SetText("AT");
                                  // The old bytes must go even though the source has none to put
                                  // in their place.
                                  f.Assign(cFrame());
                              },
                              ""},
                    FrameCase{"AssignText", [](cFrame& f) { f.AssignText("ATE0").AssignText("ATE1"); }, "ATE1"}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(Frame, AssignToItselfChangesNothing) {
    cFrame frame;
    frame.SetText("AT");
    const std::uint8_t* const before = frame.Data();
    EXPECT_EQ(&frame.Assign(frame), &frame);
    // The same pointer means that the buffer was neither freed nor replaced, so a self-assignment
    // cannot read bytes it has just released.
    EXPECT_EQ(frame.Data(), before);
    EXPECT_EQ(FrameView(frame), "AT");
}

// Covers both ways of copying, the constructor and the assignment operator, the latter into a
// frame that was empty.
TEST(Frame, CopiesOwnTheirBytes) {
    cFrame source;
    source.SetText("AT");
    cFrame constructed(source);
    cFrame assigned;
    assigned = source;
    for (cFrame* copy : {&constructed, &assigned}) {
        // Different addresses prove separate buffers. The Append that follows then changes the
        // copy, which must not show in the source.
        EXPECT_NE(copy->Data(), source.Data());
        copy->Append("+X", 2);
    }
    EXPECT_EQ(FrameView(source), "AT");
    EXPECT_EQ(FrameView(constructed), "AT+X");
}

TEST(IOFrame, StartsAtItsDefaults) {
    cIOFrame record;
    for (const cFrame* frame : {&record.command, &record.answer, &record.expectedResult, &record.expectedAnswer,
                                &record.spareFrame, &record.errorText}) {
        EXPECT_EQ(frame->Length(), 0u);
        EXPECT_EQ(frame->Data(), nullptr);
    }
    EXPECT_EQ(record.status, iosIdle);
    EXPECT_EQ(record.callback, nullptr);
    EXPECT_EQ(record.writeTimeout, 0u);
    EXPECT_EQ(record.readTimeout, 0u);
    // The one numeric default that is not 0: a record left as it is stands for a single attempt.
    EXPECT_EQ(record.attempts, 1);
    EXPECT_EQ(record.flags, 0);
    // The OR of the three is 0 only when each of them is 0.
    EXPECT_EQ(record.spare1 | record.spare2 | record.spare3, 0);
    // Comparing addresses shows that each accessor returns a reference to the field itself, so
    // writing through it changes the record.
    EXPECT_EQ(&record.Command(), &record.command);
    EXPECT_EQ(&record.ExpectedResult(), &record.expectedResult);
    EXPECT_EQ(&record.ErrorText(), &record.errorText);
    EXPECT_EQ(&record.Status(), &record.status);
}

// Fills the fields with values other than the defaults, so one that a copy forgets shows up. The
// numbers also differ from each other (500, 1000, 1, 2, 3, 4), so two swapped fields are noticed
// as well.
cIOFrame FullRecord() {
    cIOFrame record;
    record.command.SetText("AT+LOGO=\"x\"");
    record.answer.SetText("answer");
    record.expectedResult.SetText("OK");
    record.expectedAnswer.SetText("?");
    record.spareFrame.SetText("spare");
    record.errorText.SetText("error");
    record.status = iosSent;
    record.callback = Callback;
    record.writeTimeout = 500;
    record.readTimeout = 1000;
    record.spare1 = 1;
    record.attempts = 2;
    record.flags = iofOnSuccess | iofOnFailure;
    record.spare2 = 3;
    record.spare3 = 4;
    return record;
}

// Compares frames by their bytes and not by address, so a copy with buffers of its own counts as
// equal. EXPECT rather than ASSERT lets one run report all the fields that differ.
void ExpectSameRecord(const cIOFrame& a, const cIOFrame& b) {
    EXPECT_EQ(FrameView(a.command), FrameView(b.command));
    EXPECT_EQ(FrameView(a.answer), FrameView(b.answer));
    EXPECT_EQ(FrameView(a.expectedResult), FrameView(b.expectedResult));
    EXPECT_EQ(FrameView(a.expectedAnswer), FrameView(b.expectedAnswer));
    EXPECT_EQ(FrameView(a.spareFrame), FrameView(b.spareFrame));
    EXPECT_EQ(FrameView(a.errorText), FrameView(b.errorText));
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.callback, b.callback);
    EXPECT_EQ(a.writeTimeout, b.writeTimeout);
    EXPECT_EQ(a.readTimeout, b.readTimeout);
    EXPECT_EQ(a.spare1, b.spare1);
    EXPECT_EQ(a.attempts, b.attempts);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.spare2, b.spare2);
    EXPECT_EQ(a.spare3, b.spare3);
}

TEST(IOFrame, CopiesEveryFieldAndOwnTheirFrames) {
    const cIOFrame source = FullRecord();
    cIOFrame assigned;
    assigned.Assign(source);
    cIOFrame constructed(source);
    for (cIOFrame* copy : {&assigned, &constructed}) {
        ExpectSameRecord(*copy, source);
        EXPECT_NE(copy->command.Data(), source.command.Data());
        // Done after the comparison, because it makes the copy differ on purpose. The check after
        // the loop shows that the source kept its command.
        copy->command.SetText("ATZ");
    }
    EXPECT_EQ(FrameView(source.command), "AT+LOGO=\"x\"");
}

TEST(IOFrame, AssignToItselfChangesNothing) {
    cIOFrame record = FullRecord();
    const std::uint8_t* const before = record.command.Data();
    EXPECT_EQ(&record.Assign(record), &record);
    EXPECT_EQ(record.command.Data(), before);
    // A second FullRecord serves as the reference, since comparing the record with itself would
    // prove nothing.
    ExpectSameRecord(record, FullRecord());
}

TEST(MobileError, CarriesItsMessageAndCode) {
    // The temporary string is gone when this statement ends, so the message checked below, read
    // through a copy, has to be held by the error itself.
    const EMobileError error(std::string("Mobile phone does not answer."), 7);
    const EMobileError copy(error);
    EXPECT_STREQ(copy.Message(), "Mobile phone does not answer.");
    EXPECT_EQ(copy.Code(), 7);
}

}  // namespace

// The console log: line format, level names, which stream, and the quoted form of paths.

#include "ofLog.h"

#include <gtest/gtest.h>

// Each case logs one line with both standard streams captured, then checks the line's text and its
// stream together.
TEST(Log, LinesGoToTheirStreamInTheKitsFormat) {
	const struct {
		ofLogLevel level;
		const char* module;
		const char* message;
		const char* line;
		bool toErrors;
	} cases[] = {
		{OF_LOG_NOTICE, "ofApp", "ready", "[notice ] ofApp: ready\n", false},
		{OF_LOG_WARNING, "ofGLRenderer", "drawing an unallocated texture",
			"[warning] ofGLRenderer: drawing an unallocated texture\n", false},
		{OF_LOG_ERROR, "ofImage", "x", "[ error ] ofImage: x\n", true},
		{OF_LOG_FATAL_ERROR, "kit", "gone", "[ fatal ] kit: gone\n", true},
		{OF_LOG_NOTICE, "", "no module", "[notice ] no module\n", false},
		{OF_LOG_VERBOSE, "ofTrueTypeFont", "below the default level", "", false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.line);
		// Both streams are captured before the call and read back right after it, so a line sent
		// to the wrong stream fails the second expectation even when its text is right.
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		ofLog(c.level, c.module, c.message);
		const std::string out = testing::internal::GetCapturedStdout();
		const std::string err = testing::internal::GetCapturedStderr();
		// toErrors picks the capture that must hold the line, and the other must stay empty. In
		// the verbose case both are empty, because that level is below the default notice level.
		EXPECT_EQ(c.toErrors ? err : out, c.line);
		EXPECT_EQ(c.toErrors ? out : err, "");
	}
}

// Around the length up to which a line is put together without an allocation, and well past it.
TEST(Log, LinesOfAnyLengthAreWrittenWhole) {
	for (size_t lineLength : {1023, 1024, 1025, 5000}) {
		SCOPED_TRACE(lineLength);
		// The message length makes the whole line, prefix and newline included, exactly lineLength
		// long: "[ error ] m: \n" is 14 characters, so for 1024 the message is 1010 x's.
		const std::string message(lineLength - std::string("[ error ] m: \n").size(), 'x');
		testing::internal::CaptureStderr();
		ofLog(OF_LOG_ERROR, "m", message);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] m: " + message + "\n");
	}
}

TEST(Log, StreamedPartsMakeOneLine) {
	testing::internal::CaptureStderr();
	// The pieces, the integer 1 among them, must come out as a single line with one prefix and one
	// trailing newline.
	ofLogError("ofTrueTypeFont") << "FT_Error " << 1 << " "
								 << "INVALID FILENAME";
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ error ] ofTrueTypeFont: FT_Error 1 INVALID FILENAME\n");
}

TEST(Log, LevelNamesAreSevenCharacters) {
	const char* names[] = {"verbose", "notice ", "warning", " error ", " fatal "};
	// names is indexed by the level's number, so this loop relies on OF_LOG_VERBOSE being 0 and
	// the levels up to OF_LOG_FATAL_ERROR following one another.
	for (int level = OF_LOG_VERBOSE; level <= OF_LOG_FATAL_ERROR; level++) {
		EXPECT_EQ(ofGetLogLevelName(ofLogLevel(level)), names[level]);
	}
	EXPECT_EQ(ofGetLogLevel(), OF_LOG_NOTICE);
}

TEST(Log, QuotedPath) {
	const struct {
		const char* path;
		const char* quoted;
	} cases[] = {
		{"photos/hommes_4.jpg", "\"photos/hommes_4.jpg\""},
		{"", "\"\""},
		{"say \"hi\".jpg", "\"say &\"hi&\".jpg\""},
		{"a&b.png", "\"a&&b.png\""},
		{"../Resources/data/mp3/alti_3.mp3", "\"../Resources/data/mp3/alti_3.mp3\""},
	};
	// Quoting puts the path in double quotes and puts an ampersand before each inner quote or
	// ampersand; an empty path becomes just the two quotes.
	for (const auto& c : cases) {
		EXPECT_EQ(kit::quotedPath(c.path), c.quoted);
	}
}

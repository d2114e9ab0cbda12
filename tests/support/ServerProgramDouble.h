#pragma once
// Places the recording server program library (server_program/) where a
// caller looks for a program's server library, steers it and reads back what
// it was given. See server_program/RecordingServerProgram.cpp for the files.

#include <filesystem>
#include <string>
#include <vector>

namespace qvn::test {

class ServerProgramDouble {
public:
    // Copies the library to folder/fileName (e.g. "VKLB58S.so").
    ServerProgramDouble(const std::filesystem::path& folder, const std::string& fileName);

    const std::string& Path() const { return path_; }
    // Execute raises qvn::Exception with this text.
    void RaiseWith(const std::string& message);
    // GetResultText answers this text.
    void AnswerResult(const std::string& text);
    // The export answers no controller.
    void CreateNoController();
    // The events so far, one a line: "execute <job>", "result", "freed", "unloaded".
    std::vector<std::string> Events() const;
    // The job of the last "execute" event, as VarDebugText prints it; empty when none.
    std::string LastJob() const;

    // The built library itself.
    static std::string SourceLibrary();

private:
    void AddBehaviour(const std::string& line);
    std::string path_;
};

}  // namespace qvn::test

/*
 * Puts the recording server library at a chosen path and talks to it through two files beside it:
 * behaviour lines this side appends, and event lines the library writes.
 */
#include "support/ServerProgramDouble.h"

#include <fstream>

namespace qvn::test {

ServerProgramDouble::ServerProgramDouble(const std::filesystem::path& folder, const std::string& fileName)
    : path_((folder / fileName).string())
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(SourceLibrary(), path_, std::filesystem::copy_options::overwrite_existing);
    // Files from an earlier run are removed, so the copy starts unsteered and with no events.
    std::filesystem::remove(path_ + ".behaviour");
    std::filesystem::remove(path_ + ".record");
}

std::string ServerProgramDouble::SourceLibrary()
{
    return QVN_TEST_SERVER_PROGRAM;
}

void ServerProgramDouble::RaiseWith(const std::string& message)
{
    AddBehaviour("raise=" + message);
}

void ServerProgramDouble::AnswerResult(const std::string& text)
{
    AddBehaviour("result=" + text);
}

void ServerProgramDouble::CreateNoController()
{
    AddBehaviour("no-controller=1");
}

void ServerProgramDouble::AddBehaviour(const std::string& line)
{
    // The library reads this file whenever it makes a controller, so steering must come before the
    // caller asks for one.
    std::ofstream(path_ + ".behaviour", std::ios::app) << line << '\n';
}

std::vector<std::string> ServerProgramDouble::Events() const
{
    std::vector<std::string> events;
    std::ifstream in(path_ + ".record");
    for (std::string line; std::getline(in, line);) events.push_back(line);
    return events;
}

std::string ServerProgramDouble::LastJob() const
{
    std::string job;
    for (const std::string& event : Events())
        if (event.starts_with("execute ")) job = event.substr(8);
    return job;
}

}  // namespace qvn::test

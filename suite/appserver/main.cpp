// qvserver: sets up a suite database and serves it.
//
//   qvserver init  DATABASE [--company CODE] [--company-db NAME] [--user ID] --password-file FILE
//   qvserver serve DATABASE [--port N] [--server-name NAME]
//
// DATABASE is a connection string ("sqlite:/var/qvn/suite.db", "postgresql://...").
// The password is read from a file (first line), never from the command line,
// where every user of the machine could read it.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "QvServer.h"
#include "SuiteSteps.h"
#include "db/Database.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace {

using namespace qvn;

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

int Usage()
{
    std::fputs("usage: qvserver init DATABASE [--company CODE] [--company-db NAME] [--user ID] --password-file FILE\n"
               "       qvserver serve DATABASE [--port N] [--server-name NAME]\n",
               stderr);
    return 2;
}

// --name value pairs after the command and the database.
bool ReadOptions(int argc, char** argv, std::map<std::string, std::string>& options)
{
    for (int i = 3; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) return false;
        options[name.substr(2)] = argv[i + 1];
    }
    return true;
}

std::string FirstLineOf(const std::string& file)
{
    std::ifstream in(file);
    if (!in) throw Exception("Cannot read the password file " + file);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int Init(const std::string& database, std::map<std::string, std::string>& options)
{
    TSeedOptions seed;
    if (options.count("company")) seed.CompanyCode = options["company"];
    if (options.count("company-db")) seed.CompanyDB = options["company-db"];
    if (options.count("user")) seed.User = options["user"];
    if (!options.count("password-file")) return Usage();
    seed.Password = FirstLineOf(options["password-file"]);
    auto db = OpenDatabase(database, TOpenMode::CreateIfMissing);
    RunSuiteSteps(*db, SuiteSchemaSteps());
    RunSuiteSteps(*db, SuiteSeedSteps(seed));
    std::printf("suite database ready: company %s, user %s\n", seed.CompanyCode.c_str(), seed.User.c_str());
    return 0;
}

int Serve(const std::string& database, std::map<std::string, std::string>& options)
{
    TQvServerConfig config;
    config.ConnectionString = database;
    if (options.count("port")) {
        try {
            config.Port = std::stoi(options["port"]);
        } catch (const std::exception&) {
            config.Port = -1;
        }
        if (config.Port < 1 || config.Port > 65535) throw Exception("The port must be a number from 1 to 65535");
    }
    if (options.count("server-name")) config.ServerName = options["server-name"];
    TQvServer server(config);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::printf("qvserver listening on 127.0.0.1:%d\n", server.Port());
    std::fflush(stdout);
    while (!stopRequested) pause();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The server's narrow texts are the data code page of the suite.
    SetProcessCodePage(CP_GBK);
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> options;
    if (!ReadOptions(argc, argv, options)) return Usage();
    try {
        if (command == "init") return Init(argv[2], options);
        if (command == "serve") return Serve(argv[2], options);
    } catch (const Exception& e) {
        std::fprintf(stderr, "qvserver: %s\n", AnsiToUtf8(e.Message()).c_str());
        return 1;
    }
    return Usage();
}

#pragma once
// A ClickHouse server of the test's own: Debian's clickhouse-server started on 127.0.0.1 at a
// free port found at run time, with a config, data and logs in a temporary folder, spoken to
// over its HTTP interface, and stopped by the process id it was started with. The store's test
// and its bench share it.
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class ClickHouseServer {
  public:
    struct Answer {
        int status = 0;  // 0: no answer
        std::string body;
        bool Ok() const { return status == 200; }
    };

    // The server program: $TOLLBERRY_CLICKHOUSE_SERVER, else Debian's; empty when neither is
    // there.
    static std::string Binary() {
        if (const char* env = std::getenv("TOLLBERRY_CLICKHOUSE_SERVER"); env && *env)
            return std::filesystem::exists(env) ? env : "";
        for (const char* path : {"/usr/sbin/clickhouse-server", "/usr/bin/clickhouse-server"})
            if (std::filesystem::exists(path))
                return path;
        return "";
    }

    // The account the game posts with (HTTP Basic): a wrong password fails the insert.
    static constexpr const char* GAME_USER = "game";
    static constexpr const char* GAME_PASSWORD = "test-only-password";

    ClickHouseServer() = default;
    ~ClickHouseServer() {
        Stop();
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    ClickHouseServer(const ClickHouseServer&) = delete;
    ClickHouseServer& operator=(const ClickHouseServer&) = delete;

    // Starts the server and waits until it answers; false with the reason otherwise.
    bool Start(std::string* error) {
        const std::string binary = Binary();
        if (binary.empty())
            return Failed(error, "clickhouse-server is not installed");
        dir_ = std::filesystem::temp_directory_path() /
               ("tollberry-clickhouse-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        // A port found free can be taken by another program before the server binds it.
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = FreePort();
            WriteConfig();
            pid_ = ::fork();
            if (pid_ == 0) {
                const std::string config = "--config-file=" + (dir_ / "config.xml").string();
                const std::string out = (dir_ / "stdout.log").string();
                std::freopen(out.c_str(), "w", stdout);
                std::freopen(out.c_str(), "a", stderr);
                ::execl(binary.c_str(), binary.c_str(), config.c_str(), nullptr);
                ::_exit(127);
            }
            if (pid_ < 0)
                return Failed(error, "fork failed");
            if (WaitUntilUp(60.0))
                return true;
            Stop();
        }
        return Failed(error, "clickhouse-server did not answer on 127.0.0.1; its log: " +
                                 ReadFile(dir_ / "server.err.log"));
    }

    // SIGTERM to the pid it started, then SIGKILL if it is still there after 20 s.
    void Stop() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
    }

    // One statement, its answer as the server sends it (TabSeparated unless it says FORMAT).
    Answer Query(const std::string& sql, const std::string& params = "") const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(120, 0);
        auto res = client.Post(("/?" + params).c_str(), sql, "text/plain");
        Answer a;
        if (res) {
            a.status = res->status;
            a.body = res->body;
        }
        return a;
    }

    // Every statement of a .sql file ("--" comments dropped, split at ';'); false at the first
    // that fails, with the server's answer.
    bool RunScript(const std::filesystem::path& file, std::string* error) const {
        for (const std::string& statement : Statements(ReadFile(file))) {
            Answer a = Query(statement);
            if (!a.Ok())
                return Failed(error, statement + "\n-> " + a.body);
        }
        return true;
    }

    // The named queries of a file whose queries each follow a "-- name: NAME" line.
    static std::map<std::string, std::string> NamedQueries(const std::filesystem::path& file) {
        std::map<std::string, std::string> out;
        std::istringstream lines(ReadFile(file));
        std::string line, name, text;
        auto flush = [&] {
            if (name.empty())
                return;
            std::vector<std::string> statements = Statements(text);
            out[name] = statements.empty() ? "" : statements.front();
        };
        while (std::getline(lines, line)) {
            if (line.rfind("-- name: ", 0) == 0) {
                flush();
                name = line.substr(9);
                text.clear();
            } else {
                text += line + "\n";
            }
        }
        flush();
        return out;
    }

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    const std::filesystem::path& Dir() const { return dir_; }
    std::string Url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    static bool Failed(std::string* error, const std::string& why) {
        if (error)
            *error = why;
        return false;
    }

    static std::vector<std::string> Statements(const std::string& text) {
        std::string code;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t comment = line.find("--");
            code += line.substr(0, comment) + "\n";
        }
        std::vector<std::string> out;
        size_t start = 0;
        while (start < code.size()) {
            size_t end = code.find(';', start);
            if (end == std::string::npos)
                end = code.size();
            std::string statement = code.substr(start, end - start);
            if (statement.find_first_not_of(" \t\n") != std::string::npos)
                out.push_back(statement);
            start = end + 1;
        }
        return out;
    }

    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    // Only what the tests need: HTTP on loopback (no native or replication port), small caches,
    // UTC, everything under the temporary folder.
    void WriteConfig() const {
        const std::string d = dir_.string();
        std::ofstream(dir_ / "config.xml")
            << "<?xml version=\"1.0\"?>\n<yandex>\n"
            << "  <logger><level>warning</level><log>" << d << "/server.log</log><errorlog>" << d
            << "/server.err.log</errorlog><console>0</console></logger>\n"
            << "  <listen_host>127.0.0.1</listen_host>\n"
            << "  <http_port>" << port_ << "</http_port>\n"
            << "  <path>" << d << "/data/</path>\n"
            << "  <tmp_path>" << d << "/tmp/</tmp_path>\n"
            << "  <user_files_path>" << d << "/user_files/</user_files_path>\n"
            << "  <format_schema_path>" << d << "/format_schemas/</format_schema_path>\n"
            << "  <users_config>users.xml</users_config>\n"
            << "  <default_profile>default</default_profile>\n"
            << "  <default_database>default</default_database>\n"
            << "  <timezone>UTC</timezone>\n"
            << "  <mark_cache_size>67108864</mark_cache_size>\n"
            << "  <uncompressed_cache_size>67108864</uncompressed_cache_size>\n"
            << "  <max_concurrent_queries>32</max_concurrent_queries>\n"
            << "</yandex>\n";
        std::ofstream(dir_ / "users.xml")
            << "<?xml version=\"1.0\"?>\n<yandex>\n"
            << "  <profiles><default><max_memory_usage>2000000000</max_memory_usage>"
            << "</default></profiles>\n"
            << "  <users><default><password></password><networks><ip>127.0.0.1</ip></networks>"
            << "<profile>default</profile><quota>default</quota></default>"
            << "<" << GAME_USER << "><password>" << GAME_PASSWORD << "</password><networks><ip>"
            << "127.0.0.1</ip></networks><profile>default</profile><quota>default</quota></"
            << GAME_USER << "></users>\n"
            << "  <quotas><default></default></quotas>\n"
            << "</yandex>\n";
    }

    bool WaitUntilUp(double seconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;  // it exited (the port was taken, say)
                return false;
            }
            httplib::Client client("127.0.0.1", port_);
            client.set_connection_timeout(0, 200000);
            if (auto res = client.Get("/ping"); res && res->status == 200)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

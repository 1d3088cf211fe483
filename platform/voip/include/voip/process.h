#pragma once
// Base of a program's process object: product information, arguments and the run entry.

#include <string>
#include <vector>

namespace voip {

struct product_info
{
    std::string manufacturer;
    std::string name;
    unsigned major_version = 1;
    unsigned minor_version = 0;
    std::string code_status = "release";
    unsigned build = 1;
    bool library = false;
};

class process
{
public:
    explicit process(product_info info = {});
    virtual ~process() = default;
    process(const process&) = delete;
    process& operator=(const process&) = delete;

    void pre_initialise(int argc, char** argv, char** envp);
    // Runs main_routine on the calling thread; answers the exit code it set (0 unless set).
    // An exception escaping the body ends the run with exit code 1.
    int run();

    void set_exit_code(int code) { exit_code_ = code; }
    int exit_code() const { return exit_code_; }
    const product_info& product() const { return info_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

protected:
    virtual void main_routine() = 0;

private:
    product_info info_;
    std::vector<std::string> arguments_;
    int exit_code_ = 0;
};

}  // namespace voip

#include "vantro/threading/FunctionTask.h"

#include <memory>

FunctionTask::FunctionTask(const std::string& name, const Call& function) : function(function), taskName(name) {
}

void FunctionTask::run() {
    // An empty function throws boost::bad_function_call, which execute reports like any other failure.
    function();
}

const char* FunctionTask::name() const {
    return taskName.c_str();
}

namespace vantro {
namespace threading {

SPTask createFunctionTask(const std::string& name, const FunctionTask::Call& function) {
    // Made as a FunctionTask, so the shared pointer deletes it as one.
    return std::make_shared<FunctionTask>(name, function);
}

} // namespace threading
} // namespace vantro

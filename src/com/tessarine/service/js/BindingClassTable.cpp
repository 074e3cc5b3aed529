#include "com/tessarine/service/js/BindingClassTable.h"

#include <iterator>

#include "com/tessarine/service/js/core/JSBody.h"
#include "com/tessarine/service/js/core/JSConsole.h"
#include "com/tessarine/service/js/core/JSDiv.h"
#include "com/tessarine/service/js/core/JSDocument.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/core/JSEventSource.h"
#include "com/tessarine/service/js/core/JSFunctionWrapper.h"
#include "com/tessarine/service/js/core/JSLocalStorage.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSScriptNode.h"
#include "com/tessarine/service/js/core/JSSpan.h"
#include "com/tessarine/service/js/core/JSStyle.h"
#include "com/tessarine/service/js/core/JSXMLHttpRequest.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {

typedef core::JSAbstractObject* (*SharedClass)();

template <typename Binding> core::JSAbstractObject* sharedClass() {
    return Binding::JSClass();
}

struct Row {
    const char* name;
    SharedClass sharedClass; // null: not in this build yet
};

// Registration order matters: constructors are exported in it, a later class of a tag replaces an earlier one, and
// the classes are released in the reverse order. Fill a row when its class arrives; never reorder.
const Row rows[] = {
    {"JSNode", sharedClass<core::JSNode>},
    {"JSImage", nullptr},
    {"JSCanvasRenderingContext2D", nullptr},
    {"JSCanvas", nullptr},
    {"JSNavigator", nullptr},
    {"JSDocument", sharedClass<core::JSDocument>},
    {"JSConsole", sharedClass<core::JSConsole>},
    {"JSWebSocket", nullptr},
    {"JSXMLHttpRequest", sharedClass<core::JSXMLHttpRequest>},
    {"JSAudio", nullptr},
    {"JSBody", sharedClass<core::JSBody>},
    {"JSEvent", sharedClass<core::JSEvent>},
    {"JSLocalStorage", sharedClass<core::JSLocalStorage>},
    {"JSGradient", nullptr},
    {"JSPattern", nullptr},
    {"JSImageData", nullptr},
    {"JSLocation", nullptr},
    {"JSScreen", nullptr},
    {"JSStyle", sharedClass<core::JSStyle>},
    {"JSTimer", nullptr},
    {"JSGeolocation", nullptr},
    {"JSScriptNode", sharedClass<core::JSScriptNode>},
    {"JSPath", nullptr},
    {"JSShape", nullptr},
    {"JSDiv", sharedClass<core::JSDiv>},
    {"JSSpan", sharedClass<core::JSSpan>},
    {"JSMeta", nullptr},
    {"DeviceOrientationEvent", nullptr},
    {"DeviceMotionEvent", nullptr},
    {"JSExtension", nullptr},
    {"HTMLVideoElement", nullptr},
    {"JSPerformance", nullptr},
    {"JSEventSource", sharedClass<core::JSEventSource>},
    {"JSFunctionWrapper", sharedClass<core::JSFunctionWrapper>},
    {"WebGLProgram", nullptr},
    {"WebGLShader", nullptr},
    {"WebGLBuffer", nullptr},
    {"WebGLFramebuffer", nullptr},
    {"WebGLRenderbuffer", nullptr},
    {"WebGLTexture", nullptr},
    {"WebGLUniformLocation", nullptr},
    {"WebGLActiveInfo", nullptr},
    {"WebGLShaderPrecisionFormat", nullptr},
    {"JSWebGLRenderingContext", nullptr},
};

} // namespace

std::size_t BindingClassTable::getRowCount() {
    return std::size(rows);
}

const char* BindingClassTable::getRowName(std::size_t row) {
    return row < getRowCount() ? rows[row].name : "";
}

bool BindingClassTable::isPresent(std::size_t row) {
    return row < getRowCount() && rows[row].sharedClass != nullptr;
}

std::vector<core::JSAbstractObject*> BindingClassTable::makeClasses() {
    std::vector<core::JSAbstractObject*> classes;
    for (const Row& row : rows) {
        if (row.sharedClass != nullptr) {
            classes.push_back(row.sharedClass());
        }
    }
    return classes;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

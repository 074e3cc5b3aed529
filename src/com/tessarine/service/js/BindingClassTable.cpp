/*
 * Keeps one constant, ordered table that pairs a label with a function answering a binding class's
 * shared object, and serves it by row index. Nothing is made when the table is set up, since it
 * holds only function addresses. Counting rows, reading a label or testing for presence calls none
 * of those functions. Only makeClasses does, walking the table from top to bottom, so the order of
 * the rows is the order of its result. The row methods accept any index and answer one past the
 * end with a harmless value.
 */
#include "com/tessarine/service/js/BindingClassTable.h"

#include <iterator>

#include "com/tessarine/service/js/core/JSAudio.h"
#include "com/tessarine/service/js/core/JSBody.h"
#include "com/tessarine/service/js/core/JSConsole.h"
#include "com/tessarine/service/js/core/JSDiv.h"
#include "com/tessarine/service/js/core/JSDocument.h"
#include "com/tessarine/service/js/core/JSEmptyTypesHelper.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/core/JSEventSource.h"
#include "com/tessarine/service/js/core/JSFunctionWrapper.h"
#include "com/tessarine/service/js/core/JSGeolocation.h"
#include "com/tessarine/service/js/core/JSImage.h"
#include "com/tessarine/service/js/core/JSLocalStorage.h"
#include "com/tessarine/service/js/core/JSLocation.h"
#include "com/tessarine/service/js/core/JSMeta.h"
#include "com/tessarine/service/js/core/JSNavigator.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSPath.h"
#include "com/tessarine/service/js/core/JSPerformance.h"
#include "com/tessarine/service/js/core/JSPlaceholderClass.h"
#include "com/tessarine/service/js/core/JSScreen.h"
#include "com/tessarine/service/js/core/JSScriptNode.h"
#include "com/tessarine/service/js/core/JSShape.h"
#include "com/tessarine/service/js/core/JSSpan.h"
#include "com/tessarine/service/js/core/JSStyle.h"
#include "com/tessarine/service/js/core/JSTimer.h"
#include "com/tessarine/service/js/core/JSWebGLDefinitionsHelper.h"
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"
#include "com/tessarine/service/js/core/JSWebSocket.h"
#include "com/tessarine/service/js/core/JSXMLHttpRequest.h"
#include "com/tessarine/service/js/ext/JSExtension.h"
// Canvas 2D classes.
#include "com/tessarine/service/js/core/JSCanvas.h"
#include "com/tessarine/service/js/core/JSCanvasRenderingContext2D.h"
#include "com/tessarine/service/js/core/JSGradient.h"
#include "com/tessarine/service/js/core/JSImageData.h"
#include "com/tessarine/service/js/core/JSPattern.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {

// A plain function pointer, so the table is filled with constants before any code runs and does
// not depend on the order in which other static objects are initialised.
typedef core::JSAbstractObject* (*SharedClass)();

// Gives each binding's static JSClass() one common signature. The return converts the binding's
// own pointer type to the base, which needs the full class definition, hence an include for each
// class named in the table. A type without a fitting JSClass() fails to compile.
template <typename Binding> core::JSAbstractObject* sharedClass() {
    return Binding::JSClass();
}

// One entry of the table. It owns nothing: the label is a string literal and the function lives as
// long as the program.
struct Row {
    // A label that need not equal the C++ type's name: the row "HTMLVideoElement" uses
    // JSHTMLVideoElementClass, and "WebGLShader" uses JSWebGLShader.
    const char* name;
    SharedClass sharedClass; // null: not in this build yet
};

// Registration order matters: constructors are exported in it, a later class of a tag replaces an earlier one, and
// the classes are released in the reverse order. Fill a row when its class arrives; never reorder.
const Row rows[] = {
    {"JSNode", sharedClass<core::JSNode>},
    {"JSImage", sharedClass<core::JSImage>},
    {"JSCanvasRenderingContext2D", sharedClass<core::JSCanvasRenderingContext2D>},
    {"JSCanvas", sharedClass<core::JSCanvas>},
    {"JSNavigator", sharedClass<core::JSNavigator>},
    {"JSDocument", sharedClass<core::JSDocument>},
    {"JSConsole", sharedClass<core::JSConsole>},
    {"JSWebSocket", sharedClass<core::JSWebSocket>},
    {"JSXMLHttpRequest", sharedClass<core::JSXMLHttpRequest>},
    {"JSAudio", sharedClass<core::JSAudio>},
    {"JSBody", sharedClass<core::JSBody>},
    {"JSEvent", sharedClass<core::JSEvent>},
    {"JSLocalStorage", sharedClass<core::JSLocalStorage>},
    {"JSGradient", sharedClass<core::JSGradient>},
    {"JSPattern", sharedClass<core::JSPattern>},
    {"JSImageData", sharedClass<core::JSImageData>},
    {"JSLocation", sharedClass<core::JSLocation>},
    {"JSScreen", sharedClass<core::JSScreen>},
    {"JSStyle", sharedClass<core::JSStyle>},
    {"JSTimer", sharedClass<core::JSTimer>},
    {"JSGeolocation", sharedClass<core::JSGeolocation>},
    {"JSScriptNode", sharedClass<core::JSScriptNode>},
    {"JSPath", sharedClass<core::JSPath>},
    {"JSShape", sharedClass<core::JSShape>},
    {"JSDiv", sharedClass<core::JSDiv>},
    {"JSSpan", sharedClass<core::JSSpan>},
    {"JSMeta", sharedClass<core::JSMeta>},
    {"DeviceOrientationEvent", sharedClass<core::DeviceOrientationEvent>},
    {"DeviceMotionEvent", sharedClass<core::DeviceMotionEvent>},
    {"JSExtension", sharedClass<ext::JSExtension>},
    {"HTMLVideoElement", sharedClass<core::JSHTMLVideoElementClass>},
    {"JSPerformance", sharedClass<core::JSPerformance>},
    {"JSEventSource", sharedClass<core::JSEventSource>},
    {"JSFunctionWrapper", sharedClass<core::JSFunctionWrapper>},
    {"WebGLProgram", sharedClass<core::JSWebGLProgram>},
    {"WebGLShader", sharedClass<core::JSWebGLShader>},
    {"WebGLBuffer", sharedClass<core::JSWebGLBuffer>},
    {"WebGLFramebuffer", sharedClass<core::JSWebGLFramebuffer>},
    {"WebGLRenderbuffer", sharedClass<core::JSWebGLRenderbuffer>},
    {"WebGLTexture", sharedClass<core::JSWebGLTexture>},
    {"WebGLUniformLocation", sharedClass<core::JSWebGLUniformLocation>},
    {"WebGLActiveInfo", sharedClass<core::JSWebGLActiveInfo>},
    {"WebGLShaderPrecisionFormat", sharedClass<core::JSWebGLShaderPrecisionFormat>},
    {"JSWebGLRenderingContext", sharedClass<core::JSWebGLRenderingContext>},
};

} // namespace

// Taken from the array itself, so a new row is counted without a number to update. With the 44
// rows above, valid indexes run from 0 to 43.
std::size_t BindingClassTable::getRowCount() {
    return std::size(rows);
}

// Never answers null: row 0 gives "JSNode", and row 44, one past the end, gives an empty string.
// The text is static, so a caller neither frees it nor needs to copy it.
const char* BindingClassTable::getRowName(std::size_t row) {
    return row < getRowCount() ? rows[row].name : "";
}

// The bound is tested first, so an index past the end never reads the array. False therefore has
// two meanings, an absent class or no such row; compare with getRowCount() to tell them apart.
bool BindingClassTable::isPresent(std::size_t row) {
    return row < getRowCount() && rows[row].sharedClass != nullptr;
}

// Builds a new vector on each call, but the pointers in it are to shared objects that the caller
// must not delete.
std::vector<core::JSAbstractObject*> BindingClassTable::makeClasses() {
    std::vector<core::JSAbstractObject*> classes;
    for (const Row& row : rows) {
        // Absent rows are skipped rather than added as null, so the result holds no gap and its
        // positions match row numbers only while every row is filled. Were row 2 empty, JSCanvas
        // of row 3 would stand at position 2.
        if (row.sharedClass != nullptr) {
            // A singleton not yet made is made by this call, so first-time construction follows
            // the row order too.
            classes.push_back(row.sharedClass());
        }
    }
    return classes;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

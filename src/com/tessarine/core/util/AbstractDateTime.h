#ifndef COM_TESSARINE_CORE_UTIL_ABSTRACTDATETIME_H
#define COM_TESSARINE_CORE_UTIL_ABSTRACTDATETIME_H

#include <string>

#include "com/tessarine/core/util/DateTime.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class AbstractDateTime
 The part of a date that needs no platform: the seven calendar fields, their
 getters, the shorter set forms and the cached text "2013/7/5 9:3:7". The
 platform class holds the instant, does the calendar arithmetic and calls
 updateDateString whenever it refreshes the fields.
*/
class AbstractDateTime : public Object, public DateTime {
    QPLX_CLASS_OBJECT
public:
    ~AbstractDateTime() override;

    int32 getYear() const override;
    int32 getMonth() const override;
    int32 getDay() const override;
    int32 getHour() const override;
    int32 getMinute() const override;
    int32 getSecond() const override;
    int32 getWeekday() const override;

    // Object's named-value set stays reachable beside the date setters.
    using DateTime::set;
    using Object::set;
    void set(int32 year, int32 month) override;
    void set(int32 year, int32 month, int32 day) override;
    void set(int32 year, int32 month, int32 day, int32 hour) override;
    void set(int32 year, int32 month, int32 day, int32 hour, int32 minute) override;
    /*! Throws NullPointerException for an empty other. */
    void set(const SPDateTime& other) override;

    using Object::equals;

    /*!
     True for another AbstractDateTime with the same year, month, day, hour,
     minute and second; the weekday and any fraction of a second are not compared.
    */
    bool equals(const Object& other) const override;

    /*! The cached text: year/month/day hour:minute:second, in decimal without leading zeros. */
    std::string toString() const override;

protected:
    AbstractDateTime();

    /*! Rebuilds the cached text from the fields. */
    void updateDateString();

    int32 year;
    int32 month;
    int32 day;
    int32 hour;
    int32 minute;
    int32 second;
    int32 weekday;
    std::string dateString;
};

typedef std::shared_ptr<AbstractDateTime> SPAbstractDateTime;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif

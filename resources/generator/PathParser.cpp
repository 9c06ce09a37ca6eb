#include "generator/PathParser.h"

#include <QPainterPath>

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

namespace Art {
namespace {

class PathReader {
public:
    explicit PathReader(const char* text) : mText(text), mRest(text) {}

    bool AtEnd()
    {
        mRest.remove_prefix(std::min(mRest.find_first_not_of(" ,"), mRest.size()));
        return mRest.empty();
    }

    // Numbers without a letter before them repeat the last command; after a move they draw lines.
    char Command(char previous)
    {
        if (std::isalpha(static_cast<unsigned char>(mRest.front()))) {
            const char command = mRest.front();
            mRest.remove_prefix(1);
            return command;
        }
        if (previous == 'Z' || previous == 'z')
            Fail();
        return previous == 'M' ? 'L' : previous == 'm' ? 'l' : previous;
    }

    qreal Number()
    {
        if (AtEnd())
            Fail();
        qreal value = 0;
        const auto [end, error] = std::from_chars(mRest.data(), mRest.data() + mRest.size(), value);
        if (error != std::errc())
            Fail();
        mRest.remove_prefix(end - mRest.data());
        return value;
    }

    QPointF Point()
    {
        const qreal x = Number();
        return {x, Number()};
    }

    [[noreturn]] void Fail() const { throw std::runtime_error("Cannot read the path \"" + mText + "\""); }

private:
    std::string mText;
    std::string_view mRest;
};

} // namespace

QPainterPath ParsePath(const char* text)
{
    QPainterPath path;
    PathReader reader(text);
    for (char command = 'Z'; !reader.AtEnd();) {
        command = reader.Command(command);
        const QPointF current = path.currentPosition();
        const QPointF origin = std::islower(command) ? current : QPointF();
        const auto point = [&] { return origin + reader.Point(); };
        switch (std::toupper(command)) {
        case 'M':
            path.moveTo(point());
            break;
        case 'L':
            path.lineTo(point());
            break;
        case 'H':
            path.lineTo(origin.x() + reader.Number(), current.y());
            break;
        case 'V':
            path.lineTo(current.x(), origin.y() + reader.Number());
            break;
        case 'Q': {
            const QPointF control = point();
            path.quadTo(control, point());
            break;
        }
        case 'C': {
            const QPointF first = point();
            const QPointF second = point();
            path.cubicTo(first, second, point());
            break;
        }
        case 'Z':
            path.closeSubpath();
            break;
        default:
            reader.Fail();
        }
    }
    return path;
}

} // namespace Art

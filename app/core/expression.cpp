#include "expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "numformat.h"

namespace {

const std::string kPrefix = "Entry could not be evaluated:\r";

// Far beyond any number a user types, and small enough that neither the nesting nor the
// rewriting of the text can exhaust the stack or take noticeable time.
constexpr size_t kMaxLength = 1000;
constexpr int kMaxDepth = 256;

[[noreturn]] void fail(const char *why)
{
    throw EEvaluateError(kPrefix + why);
}

double finite(double value)
{
    if (std::isnan(value))
        fail("invalid floating point operation");
    if (std::isinf(value))
        fail("floating point overflow");
    return value;
}

struct Function {
    const char *name;
    double (*apply)(double);
};

const Function kFunctions[] = {
    {"arctanh", [](double x) { return std::atanh(x); }},
    {"arctan", [](double x) { return std::atan(x); }},
    {"cotan", [](double x) { return 1 / std::tan(x); }},
    {"tanh", [](double x) { return std::tanh(x); }},
    {"tan", [](double x) { return std::tan(x); }},
    {"arccosh", [](double x) { return std::acosh(x); }},
    {"arccos", [](double x) { return std::acos(x); }},
    {"cosh", [](double x) { return std::cosh(x); }},
    {"cos", [](double x) { return std::cos(x); }},
    {"sec", [](double x) { return 1 / std::cos(x); }},
    {"arcsinh", [](double x) { return std::asinh(x); }},
    {"arcsin", [](double x) { return std::asin(x); }},
    {"sinh", [](double x) { return std::sinh(x); }},
    {"sin", [](double x) { return std::sin(x); }},
    {"cosec", [](double x) { return 1 / std::sin(x); }},
    {"csc", [](double x) { return 1 / std::sin(x); }},
    {"abs", [](double x) { return std::fabs(x); }},
    {"frac", [](double x) { return x - std::trunc(x); }},
    {"int", [](double x) { return std::trunc(x); }},
    {"ln", [](double x) { return std::log(x); }},
    {"round", [](double x) { return std::nearbyint(x); }}, // default rounding: halves to even
    {"ceil", [](double x) { return std::ceil(x); }},
    {"floor", [](double x) { return std::floor(x); }},
    {"log", [](double x) { return std::log10(x); }},
    {"sqrt", [](double x) { return std::sqrt(x); }},
};

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One or more function names written together, as in "sqrtabs": what may stand before "("
// and before a minus that is the sign of their argument.
bool isFunctionChain(std::string_view text)
{
    if (text.empty())
        return false;
    const std::string name = lower(text);
    for (const Function &f : kFunctions) {
        const std::string_view fn(f.name);
        if (name.starts_with(fn) &&
            (name.size() == fn.size() || isFunctionChain(std::string_view(name).substr(fn.size()))))
            return true;
    }
    return false;
}

// A literal that matches the number pattern but lies beyond the range of a double: true when
// it is too large, false when it is too small (it then reads as 0).
std::optional<bool> outOfRange(std::string_view text)
{
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (r.ec != std::errc::result_out_of_range || r.ptr != text.data() + text.size())
        return std::nullopt;
    if (text.starts_with('-'))
        text.remove_prefix(1);
    // The power of ten of the leading digit decides: the mantissa's own plus the exponent.
    const size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t lead = mantissa.find_first_of("123456789");
    if (lead == std::string_view::npos)
        return false;
    long long power = lead < point ? static_cast<long long>(point - lead) - 1 : -static_cast<long long>(lead - point);
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = digits.starts_with('-');
        if (negative || digits.starts_with('+'))
            digits.remove_prefix(1);
        long long exponent = 0;
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

double evaluateText(std::string text);

double hexValue(std::string_view digits)
{
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    // 13 hexadecimal digits still fit the 53-bit mantissa exactly.
    if (digits.empty() || digits.size() > 13)
        fail("invalid use of $ (hex function)");
    double value = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            fail("invalid use of $ (hex function)");
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return negative ? -value : value;
}

double factorial(double n)
{
    if (n != std::trunc(n))
        fail("! (factoral) applicable to integers only");
    // 171! is beyond the range of double; the bound also keeps the loop short.
    if (std::fabs(n) > 170)
        fail("floating point overflow");
    double result = 1;
    for (int k = 2; k <= int(std::fabs(n)); ++k)
        result *= k;
    return n < 0 ? -result : result;
}

double evaluateOperand(std::string operand, int depth = 0)
{
    if (depth > kMaxDepth)
        fail("expression nested too deeply");
    for (size_t at; (at = operand.find("--")) != std::string::npos;)
        operand.erase(at, 2);
    operand = lower(operand);
    if (operand == "pi")
        return std::numbers::pi;
    if (operand == "-pi")
        return -std::numbers::pi;
    if (operand == "e")
        return std::numbers::e;
    if (operand == "-e")
        return -std::numbers::e;

    const Function *best = nullptr;
    for (const Function &f : kFunctions)
        if (operand.starts_with(f.name) && (!best || std::string_view(f.name).size() > std::string_view(best->name).size()))
            best = &f;
    if (best)
        return finite(best->apply(evaluateOperand(operand.substr(std::string_view(best->name).size()), depth + 1)));

    if (!operand.empty() && operand.back() == '!')
        return finite(factorial(evaluateOperand(operand.substr(0, operand.size() - 1), depth + 1)));
    if (!operand.empty() && operand.front() == '$')
        return hexValue(std::string_view(operand).substr(1));
    // A sign in front of a constant, a function or a hex value: "-sqrt(4)" reads as -2.
    if (operand.size() > 1 && operand.front() == '-' && !std::isdigit(static_cast<unsigned char>(operand[1])) &&
        operand[1] != '.')
        return -evaluateOperand(operand.substr(1), depth + 1);
    if (operand.empty() || operand.front() == '+')
        fail("invalid character(s) in expression");
    if (const auto value = parseReal(operand))
        return *value;
    if (const auto tooLarge = outOfRange(operand)) {
        if (*tooLarge)
            fail("number too large");
        return 0;
    }
    fail("invalid character(s) in expression");
}

bool isOperator(char c)
{
    return std::string_view("^*/%+=|&").find(c) != std::string_view::npos;
}

double apply(char op, double left, double right)
{
    switch (op) {
    case '^': return finite(std::pow(left, right));
    case '*': return finite(left * right);
    case '/':
        if (right == 0)
            fail("division by zero");
        return finite(left / right);
    case '%': {
        const double divisor = std::trunc(right);
        if (divisor == 0)
            fail("division by zero");
        return std::fmod(std::trunc(left), divisor);
    }
    case '&': return left != 0 && right != 0 ? 1 : 0;
    case '+': return finite(left + right);
    case '-': return finite(left - right);
    case '|': return left != 0 || right != 0 ? 1 : 0;
    default: return left == right ? 1 : 0; // '='
    }
}

// Whether the parenthesis from open to close may be replaced by its value: before it only an
// operator, signs or function names; after it only an operator, ")" or "!".
bool standsAlone(const std::string &text, size_t open, size_t close)
{
    if (close + 1 < text.size()) {
        const char after = text[close + 1];
        if (!isOperator(after) && after != '-' && after != ')' && after != '!')
            return false;
    }
    size_t signs = open;
    while (signs > 0 && text[signs - 1] == '-')
        --signs;
    size_t start = signs;
    while (start > 0 && !isOperator(text[start - 1]) && text[start - 1] != '-' && text[start - 1] != '(')
        --start;
    const std::string_view before(text.data() + start, signs - start);
    if (before.empty() || isFunctionChain(before))
        return true;
    if (signs == open)
        return false;
    // "2-(3)" subtracts, but in "2e-(3)" the minus would become the sign of an exponent.
    const bool exponent = (before.ends_with('e') || before.ends_with('E')) && !before.starts_with('$') &&
                          before.size() > 1;
    return !exponent;
}

double evaluateText(std::string text)
{
    if (text.empty())
        fail("entry cannot be blank");

    for (size_t close; (close = text.find(')')) != std::string::npos;) {
        const size_t open = close == 0 ? std::string::npos : text.rfind('(', close - 1);
        if (open == std::string::npos)
            fail("() (parentheses) do not match");
        // The value takes the place of the parenthesis in the text, so a number written
        // against it would run into its digits: "2(3+4)" would read as 27.
        if (!standsAlone(text, open, close))
            fail("invalid expression");
        const double inner = evaluateText(text.substr(open + 1, close - open - 1));
        text = text.substr(0, open) + formatNumber(inner) + text.substr(close + 1);
    }

    std::vector<bool> subtraction(text.size(), false);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '-' || i == 0)
            continue;
        const std::string_view before(text.data(), i);
        // The operand written so far: a function name there takes a negative argument that a
        // parenthesis left behind, as in 2*abs(0-3).
        size_t start = i;
        while (start > 0 && !isOperator(text[start - 1]) && !subtraction[start - 1])
            --start;
        std::string_view operand = before.substr(start);
        while (operand.starts_with('-'))
            operand.remove_prefix(1);
        // An e that is Euler's number or a hex digit is no exponent: e-1 and $1E-1 subtract.
        const bool notExponent = operand == "e" || operand == "E" || operand.starts_with('$');
        // After any minus a minus is a sign; "--" pairs cancel in the operand, so -(0-2) is 2.
        const bool sign = before == "!" || before == "$" || isFunctionChain(before) || isFunctionChain(operand) ||
                          (std::string_view("%&*+/=E^e|~").find(text[i - 1]) != std::string_view::npos &&
                           !(notExponent && (text[i - 1] == 'e' || text[i - 1] == 'E'))) ||
                          text[i - 1] == '-';
        subtraction[i] = !sign;
    }

    std::vector<std::string> operands(1);
    std::vector<char> operators;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isOperator(text[i]) || subtraction[i]) {
            operators.push_back(text[i]);
            operands.emplace_back();
        } else {
            operands.back() += text[i];
        }
    }
    if (std::any_of(operands.begin(), operands.end(), [](const std::string &s) { return s.empty(); }))
        fail("invalid expression");

    std::vector<double> values;
    for (const std::string &operand : operands)
        values.push_back(evaluateOperand(operand));

    for (std::string_view level : {"^", "*/%&", "+-|", "="}) {
        for (size_t k = 0; k < operators.size();) {
            if (level.find(operators[k]) == std::string_view::npos) {
                ++k;
                continue;
            }
            values[k] = apply(operators[k], values[k], values[k + 1]);
            values.erase(values.begin() + std::ptrdiff_t(k) + 1);
            operators.erase(operators.begin() + std::ptrdiff_t(k));
        }
    }
    return values.front();
}

} // namespace

double Evaluate(std::string_view text)
{
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t')
            compact += c;
    if (compact.size() > kMaxLength)
        fail("entry too long");
    int depth = 0;
    for (char c : compact)
        if ((depth += c == '(' ? 1 : c == ')' ? -1 : 0) > kMaxDepth)
            fail("expression nested too deeply");
    return evaluateText(compact);
}

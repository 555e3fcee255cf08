#include "core/room/house_model.h"

#include <cstring>
#include <iterator>

namespace {

constexpr HouseSettingInfo kSettings[] = {
    {"outdoor", "F", -40, 120, &HouseSettings::outdoor},
    {"ua", "BTU/h per F", 1, 100000, &HouseSettings::ua},
    {"air-capacity", "BTU/F", 10, 1000000, &HouseSettings::airCapacity},
    {"mass-capacity", "BTU/F", 10, 10000000, &HouseSettings::massCapacity},
    {"air-to-mass", "BTU/h per F", 1, 1000000, &HouseSettings::airToMass},
    {"sensor-lag", "minutes", 0, 60, &HouseSettings::sensorLag},
    {"furnace", "BTU/h", 0, 500000, &HouseSettings::furnace},
    {"cooling", "BTU/h", 0, 500000, &HouseSettings::cooling},
    {"heat-pump", "BTU/h", 0, 500000, &HouseSettings::heatPump},
    {"aux-heat", "BTU/h", 0, 500000, &HouseSettings::auxHeat},
};
static_assert(std::size(kSettings) == kHouseSettingCount);

// The system with its inputs as one 5 x 5 matrix: state (air, mass, sensor), then the two
// inputs (Q, T_out), which hold still over a step. Its exponential over the step holds the
// state's update in the top-left block and the inputs' part in the top-right block.
constexpr int kN = 5;
using Matrix = double[kN][kN];

void Identity(Matrix m) {
    for (int i = 0; i < kN; ++i)
        for (int j = 0; j < kN; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

void Multiply(const Matrix a, const Matrix b, Matrix out) {
    Matrix r;
    for (int i = 0; i < kN; ++i) {
        for (int j = 0; j < kN; ++j) {
            double sum = 0;
            for (int k = 0; k < kN; ++k) sum += a[i][k] * b[k][j];
            r[i][j] = sum;
        }
    }
    std::memcpy(out, r, sizeof r);
}

double RowSumNorm(const Matrix m) {
    double norm = 0;
    for (int i = 0; i < kN; ++i) {
        double sum = 0;
        for (int j = 0; j < kN; ++j) sum += m[i][j] < 0 ? -m[i][j] : m[i][j];
        if (sum > norm) norm = sum;
    }
    return norm;
}

// exp(m) - I by scaling and squaring: halve m until its norm is at most 1/2, sum the Taylor
// series without its first term to a fixed 20 terms (the remainder is below 1e-25 of the
// result), square back with exp(2m) - I = 2 (exp(m) - I) + (exp(m) - I)^2. Leaving out the
// identity keeps the small change of one step exact to the last bits, where exp(m) itself,
// all near 1, would round each step's change.
void ExponentialMinusIdentity(const Matrix m, Matrix out) {
    Matrix scaled;
    std::memcpy(scaled, m, sizeof scaled);
    int squarings = 0;
    for (double norm = RowSumNorm(m); norm > 0.5 && squarings < 64; norm *= 0.5) {
        for (int i = 0; i < kN; ++i)
            for (int j = 0; j < kN; ++j) scaled[i][j] *= 0.5;
        ++squarings;
    }
    Matrix sum = {}, term;
    Identity(term);
    for (int k = 1; k <= 20; ++k) {
        Multiply(term, scaled, term);
        for (int i = 0; i < kN; ++i) {
            for (int j = 0; j < kN; ++j) {
                term[i][j] /= k;
                sum[i][j] += term[i][j];
            }
        }
    }
    for (int s = 0; s < squarings; ++s) {
        Matrix square;
        Multiply(sum, sum, square);
        for (int i = 0; i < kN; ++i)
            for (int j = 0; j < kN; ++j) sum[i][j] = 2 * sum[i][j] + square[i][j];
    }
    std::memcpy(out, sum, sizeof sum);
}

}  // namespace

std::span<const HouseSettingInfo> HouseSettingTable() {
    return kSettings;
}

const HouseSettingInfo* FindHouseSetting(const char* name) {
    const int i = HouseSettingIndex(name);
    return i >= 0 ? &kSettings[i] : nullptr;
}

int HouseSettingIndex(const char* name) {
    for (int i = 0; i < kHouseSettingCount; ++i)
        if (std::strcmp(kSettings[i].name, name) == 0) return i;
    return -1;
}

HouseStep DiscretiseHouse(const HouseSettings& s, double seconds) {
    const double hours = seconds / 3600.0;
    const double lagHours = s.sensorLag / 60.0;
    // The rates per hour, times the step.
    Matrix m = {};
    m[0][0] = -(s.ua + s.airToMass) / s.airCapacity * hours;
    m[0][1] = s.airToMass / s.airCapacity * hours;
    m[0][3] = 1.0 / s.airCapacity * hours;  // Q
    m[0][4] = s.ua / s.airCapacity * hours;  // T_out
    m[1][0] = s.airToMass / s.massCapacity * hours;
    m[1][1] = -s.airToMass / s.massCapacity * hours;
    HouseStep step;
    step.sensorReadsAir = !(lagHours > 0);
    if (!step.sensorReadsAir) {
        m[2][0] = hours / lagHours;
        m[2][2] = -hours / lagHours;
    }
    Matrix e;
    ExponentialMinusIdentity(m, e);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) step.change[i][j] = e[i][j];
        step.gamma[i][0] = e[i][3];
        step.gamma[i][1] = e[i][4];
    }
    return step;
}

HouseDrive DriveFor(const HouseStep& step, double heatInput, double outdoor) {
    HouseDrive drive;
    for (int i = 0; i < 3; ++i)
        drive.d[i] = step.gamma[i][0] * heatInput + step.gamma[i][1] * outdoor;
    return drive;
}

void AdvanceHouse(HouseTemperatures& t, const HouseStep& step, const HouseDrive& drive) {
    const double x[3] = {t.air, t.mass, t.sensor};
    double next[3];
    for (int i = 0; i < 3; ++i) {
        const double* c = step.change[i];
        next[i] = x[i] + (c[0] * x[0] + c[1] * x[1] + c[2] * x[2] + drive.d[i]);
    }
    t.air = next[0];
    t.mass = next[1];
    t.sensor = step.sensorReadsAir ? next[0] : next[2];
}

double HeatPumpCapacityFactor(double t) {
    return 0.34148808 + 0.00894102 * t + 0.00010787 * t * t;
}

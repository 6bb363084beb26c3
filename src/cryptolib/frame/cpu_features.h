// What the processor offers beyond the base instruction set, for the algorithms that have a
// faster path on it. Each answer is found once and kept.
#ifndef QUILLAN_CRYPTOLIB_FRAME_CPU_FEATURES_H_
#define QUILLAN_CRYPTOLIB_FRAME_CPU_FEATURES_H_

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace quillan {

// The x86 SHA extensions (SHA-1 and SHA-256 rounds and message schedule) together with the
// SSSE3 and SSE4.1 shuffles and blends that code around them needs.
inline bool CpuHasShaExtensions() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = [] {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const bool shuffles = (ecx & bit_SSSE3) != 0 && (ecx & bit_SSE4_1) != 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return shuffles && (ebx & bit_SHA) != 0;
  }();
  return has;
#else
  return false;
#endif
}

// AVX-512 IFMA (52-bit multiply-accumulate) on 512-bit registers that the operating system
// saves (XCR0), for the modular exponentiation of RSA.
inline bool CpuHasAvx512Ifma() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = [] {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    if ((ecx & bit_OSXSAVE) == 0) return false;
    unsigned int xcr0_low = 0, xcr0_high = 0;
    __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    const bool zmm_saved = (xcr0_low & 0xe6) == 0xe6;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return zmm_saved && (ebx & bit_AVX512F) != 0 && (ebx & bit_AVX512IFMA) != 0;
  }();
  return has;
#else
  return false;
#endif
}

// Carry-less multiplication of 64-bit halves (PCLMULQDQ) on 128-bit registers, for CRC-32.
inline bool CpuHasPclmul() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = [] {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return (ecx & bit_PCLMUL) != 0 && (ecx & bit_SSE4_1) != 0;
  }();
  return has;
#else
  return false;
#endif
}

// Carry-less multiplication on every 128-bit lane of 512-bit registers (VPCLMULQDQ with
// AVX-512F) that the operating system saves (XCR0), for CRC-32.
inline bool CpuHasAvx512Vpclmul() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = [] {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    if ((ecx & bit_OSXSAVE) == 0) return false;
    unsigned int xcr0_low = 0, xcr0_high = 0;
    __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    const bool zmm_saved = (xcr0_low & 0xe6) == 0xe6;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return zmm_saved && (ebx & bit_AVX512F) != 0 && (ecx & bit_VPCLMULQDQ) != 0;
  }();
  return has;
#else
  return false;
#endif
}

// MULX (BMI2) and the two independent carry chains of ADCX/ADOX (ADX).
inline bool CpuHasMulxAdx() {
#if defined(__x86_64__)
  static const bool has = [] {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return (ebx & bit_BMI2) != 0 && (ebx & bit_ADX) != 0;
  }();
  return has;
#else
  return false;
#endif
}

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_CPU_FEATURES_H_

import { describe, expect, it } from 'vitest';
import { isTailscaleAddress } from './tailscale';

describe('isTailscaleAddress', () => {
  it.each([
    ['100.64.0.1', true],
    ['  100.127.255.254 ', true],
    ['100.100.12.7', true],
    ['100.63.255.255', false],
    ['100.128.0.1', false],
    ['100.64.0.256', false],
    ['100.64.1', false],
    ['100.64.0.1.5', false],
    ['1000.64.0.1', false],
    ['192.168.1.10', false],
    ['nas.tail1234.ts.net', false],
    // The native side checks certificates for every IPv6 address, so no notice either.
    ['fd7a:115c:a1e0::1', false],
    ['[fd7a:115c:a1e0::1]', false],
    ['', false],
  ])('%s → %s', (text, expected) => {
    expect(isTailscaleAddress(text)).toBe(expected);
  });
});

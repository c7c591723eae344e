const dottedQuad = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/;

/**
 * True for an IPv4 address in Tailscale's 100.64.0.0/10 range: the addresses
 * for which the native side accepts the NAS's self-signed certificate, so the
 * form can say so. Tailscale's IPv6 addresses are left out on purpose: their
 * certificates are checked as for any host name.
 */
export function isTailscaleAddress(text: string): boolean {
  const groups = dottedQuad.exec(text.trim())?.slice(1).map(Number);
  if (!groups || groups.some((group) => group > 255)) return false;
  const [first, second] = groups as [number, number];
  return first === 100 && second >= 64 && second <= 127;
}

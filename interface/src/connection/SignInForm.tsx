/** The password and one-time-code form; the connection area builds it. */
export function SignInForm() {
  return null;
}

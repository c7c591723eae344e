import { LanguageSwitcher } from './LanguageSwitcher';
import { UpdateControl } from '@/updates/UpdateControl';

/** The update control and the language switcher, shown at the right of both headers. */
export function HeaderControls() {
  return (
    <>
      <UpdateControl />
      <LanguageSwitcher />
    </>
  );
}

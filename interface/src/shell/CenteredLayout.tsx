import type { ReactNode } from 'react';
import { cn } from '@/lib/cn';
import { BrandLogo } from './BrandLogo';
import { HeaderControls } from './HeaderControls';
import { UpdateFailure } from '@/updates/UpdateFailure';

const widths = { md: 'max-w-md', '3xl': 'max-w-3xl' } as const;

export interface CenteredLayoutProps {
  children: ReactNode;
  width?: keyof typeof widths;
}

/** The layout of everything before a connection. */
export function CenteredLayout({ children, width = '3xl' }: CenteredLayoutProps) {
  return (
    <div className="min-h-screen bg-slate-100">
      <header className="border-t-[3px] border-t-brand-corporate bg-white shadow-sm">
        <div className="mx-auto flex max-w-3xl items-center justify-between px-8 py-4">
          <BrandLogo />
          <div className="flex items-center gap-3">
            <HeaderControls />
          </div>
        </div>
        <UpdateFailure className="mx-auto max-w-3xl px-8 pb-3" />
      </header>
      <main className={cn('mx-auto w-full p-8 pb-[calc(2rem+var(--toast-room,0px))]', widths[width])}>{children}</main>
    </div>
  );
}
